/*
 * Tests the command line from inside and from outside. Parse calls ParseCommandLine directly,
 * which returns either the options for a run or, with exitNow set, an exit code and a text. The
 * actions are asked in order whether they want the options, and the order decides who gets the
 * run. The last two tests start the program itself in an environment without a usable display.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "app/App.h"
#include "app/Cli.h"

namespace tp {
namespace {

CliParse Parse(std::vector<const char*> args) {
  // The parser expects the program's name in front, as main receives it, so the tests list the
  // arguments alone.
  args.insert(args.begin(), "tidepath");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Cli, ReadsEveryOption) {
  CliParse p = Parse({"--mode", "joystick-inwater", "--data-dir", "/tmp/x", "--seed", "42", "--gles", "--screenshot",
                      "a.png", "--frames", "120", "--bench-frames", "30", "--size", "800x600"});
  ASSERT_FALSE(p.exitNow) << p.output;
  EXPECT_EQ(p.options.mode, "joystick-inwater");
  EXPECT_EQ(p.options.dataDir, "/tmp/x");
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
  // The seed is optional, so a run without one can be told from a run with seed 0.
  EXPECT_FALSE(d.options.seed);
}

TEST(Cli, BadValuesStopWithAUsageMessage) {
  // The last case combines two options that are accepted separately: a headless run has no picture
  // to save.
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

TEST(Cli, HelpListsTheOptionsAndSucceeds) {
  CliParse p = Parse({"--help"});
  // Help ends the program like a bad value does; the exit code of 0 is what tells them apart.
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
  // Stops at the first action that wants the run. Since play takes every run, an action placed
  // behind it would not be reached.
  for (auto& a : actions)
    if (a.wants(headless)) {
      EXPECT_EQ(a.name, "headless");
      break;
    }
}

TEST(Cli, PercentilesUseNearestRank) {
  std::vector<double> ms;
  for (int i = 100; i >= 1; --i) ms.push_back(i);  // unsorted on purpose
  // Nearest rank picks an existing value without interpolating: for 100 values p90 is the 90th
  // smallest, 90. With a single value, every percentile is that value.
  EXPECT_EQ(App::FormatPercentiles(ms), "frame time over 100 frames: p50 50.00 ms, p90 90.00 ms, p99 99.00 ms");
  EXPECT_EQ(App::FormatPercentiles({7}), "frame time over 1 frames: p50 7.00 ms, p90 7.00 ms, p99 7.00 ms");
  EXPECT_EQ(App::FormatPercentiles({}), "frame time: no frames");
}

TEST(Cli, WithoutADisplayOneLineSaysHowToRunHeadless) {
  // No display variable at all, and one naming a display nobody serves.
  for (const char* env : {"", "DISPLAY=:54321"}) {
    test::TempDir dir;
    // The variables named last are taken out of the environment, so that a display on the machine
    // running the tests cannot let the program start normally.
    auto r = test::RunTidepath("--data-dir '" + dir.Path() + "'", env, "DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER");
    EXPECT_NE(r.exitCode, 0) << env;
    ASSERT_FALSE(r.output.empty()) << env;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << env << ": " << r.output;  // exactly one line
    EXPECT_NE(r.output.find("display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("tidepath --headless"), std::string::npos) << r.output;
  }
}

TEST(Cli, HeadlessRunsTheStartSceneWithoutADisplay) {
  test::TempDir dir;
  // The frame limit ends the run by itself, and the temporary data directory keeps it away from a
  // real save.
  auto r = test::RunTidepath("--headless --frames 30 --seed 3 --data-dir '" + dir.Path() + "'", "",
                             "DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
}  // namespace tp
