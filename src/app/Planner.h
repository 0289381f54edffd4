#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "platform/core/MathTypes.h"
#include "session/GamePlay.h"

namespace tp {

struct CliOptions;

// A player who plans its own way, as a person does on a first try: it reads what the screen
// shows when drawing opens (the swimmer, the chest, stars, bubbles, the creatures and the
// stretch of sea each was seen to swim so far), plans a way around them through bubbles
// when its breath estimate says so and past stars near the way, and draws it with a hand's
// errors. In the joystick modes it steers toward its plan seeing the swimmer a reaction time
// late, waits at a creature that is in the way, and plans again after a push. What it has
// seen and what failed it stays with it from try to try.
class Planner : public AutoplayPlayer {
 public:
  // Points in the drawing plane: (y, z), y up, screen right at -z.
  struct Seg {
    Vec2 a, b;
    float radius;
  };

  Planner(uint64_t seed, PlayMode mode);

  // The try that just ended failed: remember why, for the next.
  void Learn(const AutoplayReport& failed);
  int Tries() const { return tries_; }

  void Watch(SceneObject& level, double time) override;
  void Plan(DemoSolution& demo, SceneObject& level, double time) override;
  bool DrawAgain(DemoStroke& stroke, double time) override;
  Vec2 Steer(double time) override;

  // The sea set directly instead of watched: creatures by kind with the volumes seen, stars,
  // bubbles (centre, radius) and the chest.
  void See(const std::vector<std::pair<std::string, std::vector<Seg>>>& creatures, const std::vector<Vec2>& stars,
           const std::vector<std::pair<Vec2, float>>& bubbles, Vec2 chest);

  // The way from `from` to the chest with the breath it has: the plan before any hand error.
  std::vector<Vec2> Route(Vec2 from, float breath) const;

 private:
  struct Lane {
    std::string kind;                                        // "kraken", "puffer fish", "octopus", "shark"
    std::vector<Seg> seen;                                   // where its contact volume has been seen, sparse
    std::vector<Seg> now;                                    // where it is in the latest frame
    std::deque<std::pair<double, std::vector<Seg>>> recent;  // for the late view
  };
  struct Item {
    Vec2 at;
    float radius;
  };
  struct Seen {
    double time;
    Vec2 at;
  };

  float Danger(Vec2 p, float& gap) const;  // extra cost of being at p; gap: nearest clearance
  float Clearance(const std::string& kind) const;
  void ReadItems(SceneObject& level);
  std::vector<Vec2> Hand(const std::vector<Vec2>& route, float breath, bool last);
  std::vector<std::vector<Vec2>> Pieces(const std::vector<Vec2>& route) const;
  bool LaneClear(const std::vector<Vec2>& piece, double time) const;
  Vec2 SeenSwimmer(double time) const;
  float Noise();

  uint64_t seed_;
  uint64_t rng_;
  PlayMode mode_;
  int tries_ = 0;
  // What failed earlier tries, by creature kind ("breath" for running out of air).
  std::map<std::string, int> failures_;
  std::map<std::string, Lane> lanes_;  // by the creature's name
  std::vector<Item> stars_, bubbles_;
  Vec2 chest_{0, 0};
  Vec2 landing_{-0.9f, 3.2f};
  SceneObject* level_ = nullptr;
  // The run in progress.
  std::deque<Seen> swimmer_;
  int breath_ = 10;
  bool held_ = false, wasHeld_ = false, inBubble_ = false, caught_ = false;
  std::vector<std::vector<Vec2>> pending_;  // path mode: pieces still to draw
  double bubbleSince_ = -1;
  double tapAt_ = -1, waitSince_ = -1;
  std::vector<Vec2> plan_;
  size_t progress_ = 0;
  std::vector<std::pair<double, Vec2>> stickLog_;
  float wobble_ = 0, wobbleTarget_ = 0;
  float pace_ = 1;  // judged seconds of swimming per real second
};

// The difficulty measure with planners instead of bent routes: per level and mode, `routes`
// planners each try up to ten times.
class PlannedDifficulty {
 public:
  static constexpr int kMaxTries = 10;

  struct Cell {
    int level = 0;
    PlayMode mode = PlayMode::Path;
    int runs = 0;
    int firstTry = 0;
    std::vector<int> tries;                    // per run: the try that completed, 0 if none of the ten did
    std::vector<int> stars;                    // per run that completed: the stars of that try
    std::map<std::string, int> firstFailures;  // why first tries failed
  };

  struct Options {
    std::string assetsRoot;
    std::vector<int> levels;      // empty: every level
    std::vector<PlayMode> modes;  // empty: all three
    int runs = 40;
    uint64_t seed = 1;
  };

  static std::vector<Cell> Measure(const Options& options, const std::function<void(const Cell&)>& progress = {});
  // Tables as Markdown: the curve over every asked mode, then one row per level and mode.
  static std::string Format(const Options& options, const std::vector<Cell>& cells);
  static int RunFromCommandLine(const CliOptions& cli);
};

}  // namespace tp
