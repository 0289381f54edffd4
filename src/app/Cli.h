#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Validator;
}  // namespace CLI

namespace tp {

// Everything the command line can ask for. Defaults give a window in path mode.
struct CliOptions {
  std::string mode;     // path | joystick | joystick-inwater; empty: as the scene sets it
  std::string dataDir;  // empty: the desktop's per-user folder
  std::optional<uint64_t> seed;
  bool headless = false;
  bool gles = false;
  std::string screenshot;              // write a PNG of the last frame here
  int frames = 0;                      // frames to run before exiting (0: until closed)
  int benchFrames = 0;                 // frames to time and report as percentiles
  bool demo = false;                   // the renderer demo instead of the main scene
  int autoplay = 0;                    // play this level's demo solution (0: no autoplay)
  bool validate = false;               // check the level templates and the main scene
  bool difficulty = false;             // measure how forgiving each level is
  std::vector<int> difficultyLevels;   // empty: every level
  std::vector<float> difficultyBends;  // empty: the default amplitudes
  int difficultyRoutes = 0;            // 0: the default number of bent routes
  std::string assetsDir;               // assets folder to use instead of the shipped one
  std::string openScreen;              // developer: open this screen at start (store tabs, settings, result screens)
  bool developerCoins = false;         // developer: the store's "+" beside the coins adds 1000
  int width = 0;                       // window size; 0 picks the default for the run
  int height = 0;
};

// One way of running the program. `Wants` looks at the parsed options and says whether this
// run is for it; the first action that wants the run gets it. Actions added later (autoplay,
// validate) register their options in `AddOptions` and put themselves ahead of "play".
struct CliAction {
  std::string name;
  std::function<void(CLI::App&, CliOptions&)> addOptions;
  std::function<bool(const CliOptions&)> wants;
  std::function<int(const CliOptions&)> run;
};

// The table of actions in the order they are asked. The last one ("play") wants every run.
std::vector<CliAction>& CliActions();

struct CliParse {
  CliOptions options;
  bool exitNow = false;  // --help, or a usage error: print `output` and exit with `exitCode`
  int exitCode = 0;
  std::string output;
};

// A whole number in decimal digits only, from `min` to `max`; anything else is refused with
// a short message (no hex, no octal, no 300-digit bound).
// Used as a transform, it hands the number on without leading zeros.
CLI::Validator DecimalOption(long long min, long long max);
// A number in plain decimal ("0.3", "2", ".5") from `min` to `max`; signs, exponents, hex,
// "nan" and "inf" are refused.
CLI::Validator DecimalFraction(double min, double max);

// Parses argv without running anything; a bad value becomes a usage message, not a crash.
CliParse ParseCommandLine(int argc, const char* const* argv);

// Parses, seeds, picks the action and runs it. Returns the process exit code.
int RunCommandLine(int argc, const char* const* argv);

}  // namespace tp
