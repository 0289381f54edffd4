/*
 * Checks the command line at two levels. The parsing tests call ParseCommandLine in process and
 * look at the options, exit code and message it returns, while the later tests run the whole
 * program through test::RunTidepath and judge its exit status and output. Those runs depend on
 * which display and home variables are set or dropped, so each call spells them out. Between the
 * two sit checks of the action list and of the frame time summary.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "XvfbDisplay.h"
#include "support/ProgramRun.h"
#include "app/App.h"
#include "app/Cli.h"

namespace tp {
namespace {

// Takes the list by value so the program name can go in at index 0, where argv holds it; the tests
// then list only the options.
CliParse Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tidepath");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Cli, ReadsEveryOption) {
  CliParse p = Parse({"--mode", "joystick-inwater", "--data-dir", "/tmp/x", "--seed", "42", "--gles", "--screenshot",
                      "a.png", "--frames", "120", "--bench-frames", "30", "--size", "800x600"});
  ASSERT_FALSE(p.exitNow) << p.output;
  EXPECT_EQ(p.options.mode, "joystick-inwater");
  EXPECT_EQ(p.options.dataDir, "/tmp/x");
  // The seed is an optional, so the test must stop here when it is unset: the next line
  // dereferences it.
  ASSERT_TRUE(p.options.seed);
  EXPECT_EQ(*p.options.seed, 42u);
  EXPECT_TRUE(p.options.gles);
  EXPECT_FALSE(p.options.headless);
  EXPECT_EQ(p.options.screenshot, "a.png");
  EXPECT_EQ(p.options.frames, 120);
  EXPECT_EQ(p.options.benchFrames, 30);
  EXPECT_EQ(p.options.width, 800);
  EXPECT_EQ(p.options.height, 600);

  CliParse d = Parse({});
  ASSERT_FALSE(d.exitNow);
  EXPECT_EQ(d.options.mode, "");  // the scene decides
  EXPECT_FALSE(d.options.seed);
}

TEST(Cli, BadValuesStopWithAUsageMessage) {
  // Each row is one whole command line. "12" has no height, "800x" has an empty one, and
  // 100000x100 is well formed but still refused. --headless and --screenshot are each accepted
  // alone; the pair is what fails.
  const std::vector<std::vector<const char*>> cases = {
      {"--mode", "swim"},       {"--frames", "-3"}, {"--frames", "many"},
      {"--seed", "abc"},        {"--size", "12"},   {"--size", "800x"},
      {"--size", "100000x100"}, {"--unknown"},      {"--headless", "--screenshot", "a.png"},
  };
  for (const auto& c : cases) {
    CliParse p = Parse(c);
    EXPECT_TRUE(p.exitNow) << c[0];
    EXPECT_NE(p.exitCode, 0) << c[0];
    EXPECT_FALSE(p.output.empty()) << c[0];
  }
}

// Numbers are plain decimal: a leading zero is no octal, and every number option reads so.
TEST(Cli, NumbersWithLeadingZerosAreDecimal) {
  // Read as octal, 010 would give 8 and 0540 would give 352, so the expected 10 and 540 tell the
  // two readings apart. 007 is 7 either way and only shows that leading zeros are accepted.
  CliParse p = Parse({"--autoplay", "010", "--seed", "010", "--frames", "010", "--bench-frames", "007", "--levels",
                      "010,02", "--routes", "010", "--bends", "0.30,.5,2", "--size", "0540x0960"});
  ASSERT_FALSE(p.exitNow) << p.output;
  EXPECT_EQ(p.options.autoplay, 10);
  ASSERT_TRUE(p.options.seed);
  EXPECT_EQ(*p.options.seed, 10u);
  EXPECT_EQ(p.options.frames, 10);
  EXPECT_EQ(p.options.benchFrames, 7);
  EXPECT_EQ(p.options.difficultyLevels, (std::vector<int>{10, 2}));
  EXPECT_EQ(p.options.difficultyRoutes, 10);
  EXPECT_EQ(p.options.difficultyBends, (std::vector<float>{0.3f, 0.5f, 2.0f}));
  EXPECT_EQ(p.options.width, 540);
  EXPECT_EQ(p.options.height, 960);
}

TEST(Cli, HexNonFiniteAndOddlyWrittenNumbersAndEmptyNamesAreRefused) {
  // Every row needs an option and a value, because the trace below reads c[1].
  const std::vector<std::vector<const char*>> cases = {
      {"--routes", "0x10"},   {"--routes", "1e2"},    {"--levels", "0x2"},   {"--levels", "1,+3"},
      {"--bends", "nan"},     {"--bends", "inf"},     {"--bends", "0x1p-2"}, {"--bends", "3e-1"},
      {"--bends", "-0.5"},    {"--bends", "0.3,nan"}, {"--size", "540X960"}, {"--size", "540x 960"},
      {"--size", "+540x960"}, {"--autoplay", "+3"},   {"--seed", "0x10"},    {"--screenshot", ""},
      {"--data-dir", ""},     {"--assets", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c[0]) + " '" + c[1] + "'");
    CliParse p = Parse(c);
    EXPECT_TRUE(p.exitNow);
    EXPECT_NE(p.exitCode, 0);
    EXPECT_NE(p.output.find(c[0]), std::string::npos) << p.output;
    // Only the first line is measured. Without a newline, find gives npos and substr takes the
    // whole output.
    EXPECT_LT(p.output.substr(0, p.output.find('\n')).size(), 200u) << p.output;
  }
}

TEST(Cli, HelpListsTheOptionsAndSucceeds) {
  CliParse p = Parse({"--help"});
  EXPECT_TRUE(p.exitNow);
  EXPECT_EQ(p.exitCode, 0);
  for (const char* option :
       {"--mode", "--data-dir", "--seed", "--headless", "--gles", "--screenshot", "--frames", "--bench-frames"})
    EXPECT_NE(p.output.find(option), std::string::npos) << option;
}

TEST(Cli, PlayIsTheLastActionAndTakesEveryRun) {
  auto& actions = CliActions();
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions.back().name, "play");
  CliOptions headless;
  headless.headless = true;
  // Stops at the first action that wants the headless run, so the order of the list decides which
  // name is compared.
  for (auto& a : actions)
    if (a.wants(headless)) {
      EXPECT_EQ(a.name, "headless");
      break;
    }
}

TEST(Cli, PercentilesUseNearestRank) {
  std::vector<double> ms;
  for (int i = 100; i >= 1; --i) ms.push_back(i);  // unsorted on purpose
  // Nearest rank takes the sample at position ceil(p/100 * n) after sorting: with 1 to 100, p90 is
  // the 90th value, 90. A single sample is its own answer for every percentile.
  EXPECT_EQ(App::FormatPercentiles(ms), "frame time over 100 frames: p50 50.00 ms, p90 90.00 ms, p99 99.00 ms");
  EXPECT_EQ(App::FormatPercentiles({7}), "frame time over 1 frames: p50 7.00 ms, p90 7.00 ms, p99 7.00 ms");
  EXPECT_EQ(App::FormatPercentiles({}), "frame time: no frames");
}

TEST(Cli, WithoutADisplayOneLineSaysHowToRunHeadless) {
  // No display variable at all, and one naming a display nobody serves.
  for (const char* env : {"", "DISPLAY=:54321"}) {
    test::TempDir dir;
    auto r = test::RunTidepath("--data-dir '" + dir.Path() + "'", env, "DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER");
    EXPECT_NE(r.exitCode, 0) << env;
    // Must come before the one-line check: for empty output both find and size() - 1 give npos,
    // and the comparison would pass.
    ASSERT_FALSE(r.output.empty()) << env;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << env << ": " << r.output;  // exactly one line
    EXPECT_NE(r.output.find("display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("tidepath --headless"), std::string::npos) << r.output;
  }
}

// Without --data-dir the saves go to the per-user folder, which SDL builds from
// XDG_DATA_HOME or HOME as they stand. One that is empty or relative is refused in one line
// with status 3, with a display or without, and nothing is made at the root or in the
// folder the game was started from.
TEST(Cli, AnEmptyOrRelativeHomeIsRefusedAndNothingIsWrittenAtTheRoot) {
  namespace fs = std::filesystem;
  test::XvfbDisplay xvfb;
  // The result is kept, not asserted, so the cases without a display still run when the server
  // can't start; the failure is reported in the second round.
  const bool display = xvfb.Start();
  // The process id keeps test runs going on at the same time from sharing a folder name.
  const std::string relative = "tidepath-relative-home-" + std::to_string(::getpid());
  struct Case {
    std::string environment, unset, says;
  };
  const std::vector<Case> cases = {
      {"HOME=", "XDG_DATA_HOME", "HOME is empty"},
      {"XDG_DATA_HOME=", "", "XDG_DATA_HOME is empty"},
      {"HOME=" + relative, "XDG_DATA_HOME", "HOME is not an absolute path"},
      {"XDG_DATA_HOME=" + relative, "", "XDG_DATA_HOME is not an absolute path"},
  };
  // Where the saves would land if an empty HOME or XDG_DATA_HOME were simply put in front of the
  // rest of the path.
  const std::vector<std::string> atRoot = {"/.local/share/Tidepath", "/Tidepath"};
  std::vector<bool> before;
  // These folders may already be on the machine, so the test compares with the state before the
  // runs instead of demanding that they be absent.
  for (const std::string& p : atRoot) before.push_back(fs::exists(p));
  for (const bool withDisplay : {false, true}) {
    if (withDisplay && !display) {
      ADD_FAILURE() << xvfb.Problem();
      continue;
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.environment + (withDisplay ? " with a display" : " without a display"));
      const std::string shown = withDisplay ? " DISPLAY=" + xvfb.Display() : "";
      auto r = test::RunTidepath("--frames 3", c.environment + shown,
                                 c.unset + (withDisplay ? "" : " DISPLAY") + " WAYLAND_DISPLAY SDL_VIDEODRIVER");
      EXPECT_EQ(r.exitCode, 3) << r.output;
      EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
      EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
      EXPECT_NE(r.output.find("--data-dir"), std::string::npos) << r.output;
      for (size_t i = 0; i < atRoot.size(); ++i)
        EXPECT_EQ(fs::exists(atRoot[i]), before[i]) << atRoot[i] << " was made at the root";
      EXPECT_FALSE(fs::exists(relative)) << "a folder was made where the game was started";
      std::error_code ec;
      // Clears up after a failed case, so that its folder doesn't fail the later ones too. The
      // error_code form doesn't throw.
      fs::remove_all(relative, ec);
    }
  }
}

TEST(Cli, HeadlessRunsTheStartSceneWithoutADisplay) {
  test::TempDir dir;
  auto r = test::RunTidepath("--headless --frames 30 --seed 3 --data-dir '" + dir.Path() + "'", "",
                             "DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
}  // namespace tp
