/*
 * Turns the command line into a run of the program and an exit code. RunCommandLine parses argv
 * into a CliParse, prints and stops if that asks for an exit, otherwise seeds the random generator
 * and hands the options to the first entry of the action table that wants them. The same table is
 * walked during parsing so that its entries can register their own options beside the common ones.
 * The validators vet number text before CLI11 converts it, and checks that involve an empty value
 * or two options together follow once CLI11 has finished.
 */
#include "app/Cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <sstream>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/Difficulty.h"
#include "app/Validate.h"
#include "platform/core/Random.h"

namespace tp {

namespace {
// Empty text is refused explicitly, because all_of on an empty range is true.
bool AllDigits(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Accepts "WIDTHxHEIGHT": decimal digits, a small x, decimal digits; nothing else.
std::string ParseSize(const std::string& text, CliOptions& o) {
  // Doubles as the return value for each refusal below; an empty string means success.
  std::string problem = "--size wants WIDTHxHEIGHT, each 64..16384, e.g. 540x960";
  const size_t x = text.find('x');
  if (x == std::string::npos) return problem;
  // The split is at the first x, so in "1x2x3" the height part is "2x3" and fails the digit test.
  const std::string_view t = text, w = t.substr(0, x), h = t.substr(x + 1);
  // At most five digits means at most 99999, so the stoi calls below can neither overflow nor
  // throw.
  if (!AllDigits(w) || !AllDigits(h) || w.size() > 5 || h.size() > 5) return problem;
  const int width = std::stoi(std::string(w)), height = std::stoi(std::string(h));
  if (width < 64 || height < 64 || width > 16384 || height > 16384) return problem;
  // Written after all the checks, so a refused size leaves both fields as they were.
  o.width = width;
  o.height = height;
  return {};
}
}  // namespace

// In CLI11 a validator returns an empty string to accept and a message to refuse. The rewriting of
// the text takes effect when attached with transform(); check() works on a copy, so the leading
// zeros would reach the conversion.
CLI::Validator DecimalOption(long long min, long long max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        // Decimal digits only: "0x10" is not read as 16 nor "010" as 8, and the message stays
        // short whatever the type's own range.
        std::string_view t = text;
        const bool negative = !t.empty() && t.front() == '-';
        // The sign is dropped from the view used for the digit test, while from_chars still reads
        // the whole text. So "-5" counts as a number and is then refused by the range when min is
        // 0.
        if (negative) t.remove_prefix(1);
        long long value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // With LLONG_MAX as the bound there is no useful upper limit to show, so the message for
        // --seed says just "from 0".
        std::string range = max == LLONG_MAX ? "from " + std::to_string(min)
                                             : "from " + std::to_string(min) + " to " + std::to_string(max);
        if (!AllDigits(t)) return "\"" + text + "\" is not a decimal whole number (" + range + ")";
        // A number too long for long long shows up in ec rather than as an exception, and gets the
        // same out-of-range message.
        if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
          return "\"" + text + "\" is out of range (" + range + ")";
        // Handed on without leading zeros: the option's own conversion reads "010" as octal.
        text = std::to_string(value);
        return {};
      },
      "");
}

CLI::Validator DecimalFraction(double min, double max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        // Digits with at most one point: no sign, exponent, hex, "nan" or "inf".
        const size_t point = text.find('.');
        // Without a point, substr(0, npos) is the whole text. ".5" gives an empty whole and "5";
        // "1.2.3" gives the part "2.3", which fails the digit test.
        const std::string whole = text.substr(0, point);
        const std::string part = point == std::string::npos ? "" : text.substr(point + 1);
        // Either side of the point may be empty but not both, so "2." passes and "." does not. The
        // length limit keeps the value far inside a double's range, so stod below cannot throw.
        const bool plain = (AllDigits(whole) || whole.empty()) && (AllDigits(part) || part.empty()) &&
                           !(whole.empty() && part.empty()) && text.size() <= 32;
        std::ostringstream range;
        range << "from " << min << " to " << max;
        if (!plain) return "\"" + text + "\" is not a plain decimal number (" + range.str() + ")";
        const double value = std::stod(text);
        if (value < min || value > max) return "\"" + text + "\" is out of range (" + range.str() + ")";
        return {};
      },
      "");
}

// The table is built on the first call and shared by reference, so parsing and running see the
// same entries. Order decides between options given together: --validate with --autoplay 3
// validates, and --autoplay 3 with --headless goes to autoplay, which still sees the headless
// flag.
std::vector<CliAction>& CliActions() {
  // Asked in order; the first that wants the run gets it. New ways of running (autoplay a
  // level, validate the content) go above "headless" and "play", with their options.
  static std::vector<CliAction> actions = {
      {"validate",
       [](CLI::App& app, CliOptions& o) {
         app.add_flag("--validate", o.validate, "Check every level template and the main scene, list every error");
         app.add_option("--assets", o.assetsDir, "Assets folder to check or play instead of the shipped one");
       },
       [](const CliOptions& o) { return o.validate; }, [](const CliOptions& o) { return Validate::Run(o); }},
      {"autoplay",
       [](CLI::App& app, CliOptions& o) {
         // The range starts at 1, which leaves 0 free to mean that no autoplay was asked for.
         app.add_option("--autoplay", o.autoplay, "Play LEVEL's demo solution, one line per game event")
             ->transform(DecimalOption(1, INT_MAX));
       },
       [](const CliOptions& o) { return o.autoplay > 0; },
       [](const CliOptions& o) { return Autoplay::RunFromCommandLine(o, o.autoplay); }},
      {"difficulty",
       [](CLI::App& app, CliOptions& o) {
         app.add_flag("--difficulty", o.difficulty,
                      "Play each level's demo solution along bent routes, headless, and print how many complete");
         app.add_option("--levels", o.difficultyLevels, "With --difficulty: the levels to measure (default 1 to 10)")
             ->delimiter(',')
             ->transform(DecimalOption(1, INT_MAX));
         // The delimiter splits the list before validation, so in "0,0.3" each number is checked
         // by itself.
         app.add_option("--bends", o.difficultyBends,
                        "With --difficulty: route bends in world units (default 0,0.3,0.6,0.9)")
             ->delimiter(',')
             ->check(DecimalFraction(0.0, 5.0));
         app.add_option("--routes", o.difficultyRoutes, "With --difficulty: bent routes per bend and mode (default 48)")
             ->transform(DecimalOption(1, 10000));
       },
       [](const CliOptions& o) { return o.difficulty; },
       [](const CliOptions& o) { return Difficulty::RunFromCommandLine(o); }},
      {"headless", nullptr, [](const CliOptions& o) { return o.headless; },
       [](const CliOptions& o) { return App(o).RunHeadless(); }},
      {"play", nullptr, [](const CliOptions&) { return true; },
       [](const CliOptions& o) { return App(o).RunWindowed(); }},
  };
  return actions;
}

// CLI11 keeps references to the variables bound here and fills them in parse(), so o, seed and
// size must outlive that call.
CliParse ParseCommandLine(int argc, const char* const* argv) {
  CliParse result;
  CliOptions& o = result.options;
  CLI::App app{"Tidepath: plan a swim through the sea, draw the path or steer, reach the treasure.", "tidepath"};
  app.add_option("--mode", o.mode, "How the character is steered (default: as the level is set up)")
      ->check(CLI::IsMember({"path", "joystick", "joystick-inwater"}));
  app.add_option("--data-dir", o.dataDir, "Folder for saved progress and preferences (default: the per-user folder)");
  // Parsed into a local so that o.seed stays unset without --seed. Whether it was given is read
  // from the option's count, which keeps an explicit 0 distinct from none.
  uint64_t seed = 0;
  auto* seedOpt = app.add_option("--seed", seed, "Seed for the random generator, to repeat a run exactly")
                      ->transform(DecimalOption(0, LLONG_MAX));
  app.add_flag("--headless", o.headless, "Run without a window (fixed time step)");
  app.add_flag("--gles", o.gles, "Draw with OpenGL ES 3.0 instead of desktop OpenGL 3.3");
  app.add_option("--screenshot", o.screenshot,
                 "After --frames frames, write the last frame to this PNG file (--autoplay without --frames: the "
                 "result screen)");
  app.add_option("--frames", o.frames, "Frames to run, then exit (0: until the window is closed)")
      ->transform(DecimalOption(0, INT_MAX));
  app.add_option(
         "--bench-frames", o.benchFrames,
         "Time this many frames and print frame-time percentiles (with --autoplay LEVEL: frames of the level in play)")
      ->transform(DecimalOption(0, INT_MAX));
  app.add_flag("--demo", o.demo, "Show the demo of every renderer and widget instead of the game");
  app.add_option("--open-screen", o.openScreen, "Developer option: open this screen at start (for screenshots)")
      ->check(CLI::IsMember({"store", "store-animations", "store-characters", "store-powers", "settings",
                             "level-failed", "level-complete", "map", "sea-done"}));
  app.add_flag("--developer-coins", o.developerCoins,
               "Developer option: show the store's \"+\" that adds 1000 coins (never in a player's game)");
  std::string size;
  app.add_option("--size", size, "Window size in points, WIDTHxHEIGHT (default 540x960; 1280x720 for --bench-frames)");
  // Must come before parse(), or the actions' options would be unknown. Entries with a null
  // addOptions use options registered above.
  for (CliAction& a : CliActions())
    if (a.addOptions) a.addOptions(app, o);

  std::ostringstream out, err;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports through exceptions; they stop here and become a message and an exit code.
    result.exitCode = app.exit(e, out, err);
    // --help arrives here too, as an exception whose exit code is 0.
    result.exitNow = true;
    result.output = out.str() + err.str();
    return result;
  }
  if (*seedOpt) o.seed = seed;
  // A name given empty would silently mean "none" (or the default folder).
  for (const char* name : {"--screenshot", "--data-dir", "--assets"}) {
    // Gives null for an unregistered name; --assets is registered by an entry of the action table,
    // not here.
    const CLI::Option* given = app.get_option_no_throw(name);
    if (given && given->count() > 0 && given->as<std::string>().empty()) {
      result.exitNow = true;
      result.exitCode = 2;
      result.output = std::string("tidepath: ") + name + " wants a name, not an empty text\n";
      return result;
    }
  }
  if (!size.empty()) {
    if (std::string problem = ParseSize(size, o); !problem.empty()) {
      result.exitNow = true;
      result.exitCode = 2;
      result.output = "tidepath: " + problem + "\n";
      return result;
    }
  }
  // Tested after parsing because each option is valid alone; the two conflict only together.
  if (!o.screenshot.empty() && o.headless) {
    result.exitNow = true;
    result.exitCode = 2;
    result.output = "tidepath: --screenshot needs a window; drop --headless (use xvfb-run without a display)\n";
  }
  return result;
}

// Help goes to stdout and errors to stderr, chosen by the exit code.
int RunCommandLine(int argc, const char* const* argv) {
  CliParse parsed = ParseCommandLine(argc, argv);
  if (parsed.exitNow) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  // Tests that a seed is present, not its value, so 0 seeds too. Seeding comes before the action
  // starts, so that its random draws follow from the seed.
  if (parsed.options.seed) Random::Seed(*parsed.options.seed);
  for (CliAction& a : CliActions())
    if (a.wants && a.wants(parsed.options)) return a.run(parsed.options);
  // Reached only if no entry wants the run; the "play" entry accepts everything, so this needs a
  // changed table.
  return 1;
}

}  // namespace tp
