#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"

namespace tp {

struct CliOptions;
struct InputState;
class DemoSolution;
class Engine;
class SceneObject;
struct DemoStroke;

// A player that looks at the level and makes its own input instead of replaying the demo's.
// It is told only what the screen shows; the autoplay turns what it decides into touches and
// stick input as for a demo.
class AutoplayPlayer {
 public:
  virtual ~AutoplayPlayer() = default;
  // Every frame from the spawn to the end of the run; `time` is the game's clock.
  virtual void Watch(SceneObject& level, double time) = 0;
  // Drawing opens: path mode writes its strokes into `demo`; the joystick modes tap the
  // demo's tap point and then ask `Steer`.
  virtual void Plan(DemoSolution& demo, SceneObject& level, double time) = 0;
  // Path mode: the swimmer stands with no path left to swim (after a capture). Returns false
  // to draw nothing.
  virtual bool DrawAgain(DemoStroke& stroke, double time) = 0;
  // Joystick modes, every frame after the tap: the stick's (horizontal, vertical).
  virtual Vec2 Steer(double time) = 0;
};

// The nearest a creature came to the swimmer during play: the gap between their contact
// volumes (the head's for the kraken, puffer fish and octopus, the body's for a shark);
// 0 or less is a touch.
struct CreatureApproach {
  std::string name;
  std::string kind;  // "kraken", "puffer fish", "octopus", "shark"
  float gap = 0;
};

// How an autoplay ended.
struct AutoplayReport {
  bool completed = false;
  std::string failCause;  // "breath", "shark", "time limit", or what stopped the run
  int stars = 0;
  int coins = 0;                             // paid by the level-complete screen
  std::vector<std::string> lines;            // one per game event, as printed
  uint64_t stateHash = 0;                    // character, marker and creature positions, coins, flags
  int breathAtTreasure = -1;                 // -1: the treasure was not reached
  std::vector<CreatureApproach> approaches;  // one per creature of the level
  std::vector<std::string> captures;         // the kind of each creature that caught the swimmer, in order
};

// Plays a level's demo solution on a running main scene: presses start, feeds the strokes
// (path mode) or the tap and stick input (joystick modes) to the game as input, and reports
// every game event. The same driver runs headless and in a window; it touches nothing but
// the input and the level number to load.
class Autoplay {
 public:
  Autoplay(Engine& engine, int level);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Changes the spawned level's demo solution before it is played (a deliberately bad path).
  std::function<void(DemoSolution&)> editSolution;
  // The profile is the run's own (a fresh data folder): bring it up to the level first.
  bool advanceProfile = false;
  // Called with each event line as it happens.
  std::function<void(const std::string&)> onLine;
  // Plays instead of the demo solution when set.
  AutoplayPlayer* player = nullptr;

  // Looks at the frame that has just run; false once the run is over.
  bool Observe();
  bool Done() const { return phase_ == Phase::Done; }
  // The level is in play: the intro is over and it has not ended yet.
  bool InPlay() const { return phase_ == Phase::Playing; }
  const AutoplayReport& Report() const { return report_; }

  // Hash of what a replay must reproduce.
  static uint64_t HashState(Engine& engine);

  // A whole headless run at full speed, in this process.
  struct Run {
    std::string assetsRoot;
    int level = 1;
    PlayMode mode = PlayMode::Path;
    uint64_t seed = 1;
    std::string dataDir;  // empty: a fresh temporary folder
    std::function<void(DemoSolution&)> editSolution;
    std::function<void(const std::string&)> onLine;
    AutoplayPlayer* player = nullptr;
  };
  static AutoplayReport RunHeadless(const Run& run);

  // `tidepath --autoplay LEVEL`: 0 only when the level was completed.
  static int RunFromCommandLine(const CliOptions& options, int level);

 private:
  enum class Phase { Boot, Starting, Playing, Finishing, Paying, Done };
  struct Sample {
    Vec3 world;
  };

  void Inject(InputState& state);
  void Line(const std::string& text);
  void Finish(bool completed, const std::string& cause);
  void PlanStroke(size_t index);
  bool FollowerIdle() const;
  double PlayTime() const;

  // The game's events: the log is made of these and nothing else.
  void OnLevelSpawned(int level, const std::string& name);
  void OnLevelStarted();
  void OnPathDrawn(int points);
  void OnStarCollected(int stars);
  void OnBubbleEntered(const Vec3& at);
  void OnBubbleLeft(const Vec3& at);
  void OnSurfaceCrossed(bool inWater);
  void OnBreathChanged(int breath, int total);
  void OnCaptureBegun(CreatureKind kind, const std::string& creature);
  void OnCaptureEnded(CreatureKind kind);
  void OnTreasureReached(int stars);
  void OnLevelCompleted(int stars);
  void OnLevelFailed(FailCause cause);
  void OnScreenShown(ScreenKind screen);
  template <class... A>
  void Listen(Event<A...>& event, void (Autoplay::*method)(A...), bool on);
  void ListenAll(bool on);

  Engine& engine_;
  int level_;
  Phase phase_ = Phase::Boot;
  AutoplayReport report_;
  std::function<void(InputState&)> previousInput_;
  DemoSolution* demo_ = nullptr;
  std::string levelName_, spawnedName_;
  double bootAt_ = 0, playAt_ = -1, phaseAt_ = 0;
  int coinsAtStart_ = 0;
  // Path strokes.
  size_t nextStroke_ = 0;
  std::vector<Vec3> samples_;
  size_t sampleAt_ = 0;
  bool fingerDown_ = false, liftNext_ = false;
  // Joystick.
  bool advanced_ = false;
  bool tapped_ = false;
  double tapAt_ = -1;
  // What the events told so far.
  bool held_ = false;
  int breath_ = 0;
  struct Watched {
    Handle<SceneObject> creature;
    bool byBody;  // a shark meets the body's volume, the others the head's
  };
  std::vector<Watched> creatures_;
  void FindCreatures(SceneObject& level);
  void WatchApproaches();
};

}  // namespace tp
