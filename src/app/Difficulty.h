#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "session/GamePlay.h"

namespace tp {

struct CliOptions;
class DemoSolution;

// How hard a level is, measured: its demo solution is played again and again with the route
// bent by seeded, smooth noise of a given size, headless, and the runs are counted. A drawn
// path or a steered line is only ever roughly the designer's, so a level that fails at small
// bends is unforgiving and one that completes at large bends is easy.
class Difficulty {
 public:
  struct Options {
    std::string assetsRoot;
    std::vector<int> levels;      // empty: every level
    std::vector<PlayMode> modes;  // empty: all three
    // Root-mean-square distance of a bent route from the designer's, in world units.
    std::vector<float> amplitudes{0.0f, 0.3f, 0.6f, 0.9f};
    int variants = 48;  // bent routes per amplitude (an amplitude of 0 is played once)
    uint64_t seed = 1;
  };

  // One level, mode and amplitude.
  struct Cell {
    int level = 0;
    PlayMode mode = PlayMode::Path;
    float amplitude = 0;
    int runs = 0;
    int completed = 0;
    std::vector<int> breathAtTreasure;  // one per completed run
    // Per creature kind: the nearest gap in each run (0 or less: it touched).
    std::map<std::string, std::vector<float>> gaps;
    std::map<std::string, int> failCauses;  // what stopped the runs that did not complete
  };

  // The route of variant `variant` at `amplitude`: the same noise shape at every amplitude and
  // level, only scaled, so the columns compare like with like. Amplitude 0 gives the
  // designer's route, resampled. The stick line starts at `stickStart` (y, z), where the
  // jump-in lands, and the stick moves the marker `stickSpeed` units a second.
  static void Perturb(DemoSolution& demo, float amplitude, uint64_t seed, int variant, float stickSpeed,
                      Vec2 stickStart);

  // Plays every cell; `progress` is told after each cell.
  static std::vector<Cell> Measure(const Options& options, const std::function<void(const Cell&)>& progress = {});

  // The tables as Markdown: the curve (every mode pooled) and one row per level and mode.
  static std::string Format(const Options& options, const std::vector<Cell>& cells);

  // `tidepath --difficulty`: prints the tables; 0 unless a level failed at amplitude 0.
  static int RunFromCommandLine(const CliOptions& cli);
};

}  // namespace tp
