// Every shipped level is played through its demo solution, headless, in every mode.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/DemoSolution.h"
#include "support/CreatureLane.h"
#include "support/ProgramRun.h"
#include "support/JoinedLines.h"

namespace tp {
namespace {

using test::Joined;

bool Has(const AutoplayReport& r, const std::string& part) { return Joined(r.lines).find(part) != std::string::npos; }

Autoplay::Run Shipped(int level, PlayMode mode, uint64_t seed = 1) {
  Autoplay::Run run;
  run.assetsRoot = TIDEPATH_TEST_ASSETS;
  run.level = level;
  run.mode = mode;
  run.seed = seed;
  return run;
}

const char* ModeName(PlayMode m) {
  switch (m) {
    case PlayMode::Path:
      return "Path";
    case PlayMode::JoyStick:
      return "JoyStick";
    case PlayMode::JoyStickInWater:
      return "JoyStickInWater";
  }
  return "?";
}

class EveryLevel : public ::testing::TestWithParam<std::tuple<int, PlayMode>> {};

TEST_P(EveryLevel, DemoSolutionCompletesTheLevel) {
  const auto [level, mode] = GetParam();
  AutoplayReport r = Autoplay::RunHeadless(Shipped(level, mode));
  EXPECT_TRUE(r.completed) << "cause: " << r.failCause << "\n" << Joined(r.lines);
  EXPECT_TRUE(Has(r, "level start: Level_" + std::to_string(level))) << Joined(r.lines);
  EXPECT_TRUE(Has(r, "treasure:")) << Joined(r.lines);
  // 50 coins per level number, at most 250, paid by the level-complete screen.
  EXPECT_EQ(r.coins, std::min(50 * level, 250)) << Joined(r.lines);
  EXPECT_GE(r.stars, 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryLevel,
                         ::testing::Combine(::testing::Range(1, 31),
                                            ::testing::Values(PlayMode::Path, PlayMode::JoyStick,
                                                              PlayMode::JoyStickInWater)),
                         [](const auto& p) {
                           return "Level_" + std::to_string(std::get<0>(p.param)) + "_" +
                                  ModeName(std::get<1>(p.param));
                         });

// A path drawn to the wrong place: one stroke from the jump-in point.
struct BadPath {
  const char* name;
  int level;
  std::vector<Vec3> points;
  const char* cause;
  const char* line;  // an event the run must have printed on the way
  // Then waits beside this creature's lane until the breath is almost gone, and swims
  // through the lane: caught there, held until the breath runs out.
  const char* besideLaneOf = nullptr;
};

// Beside the lane's screen-left end, clear of the creature's reach wherever it patrols.
Vec3 BesideTheLane(const test::CreatureLane& lane) { return Vec3(-5, lane.y, lane.zHi + lane.halfZ + 1.0f); }

class BadPaths : public ::testing::TestWithParam<BadPath> {};

TEST_P(BadPaths, FailWithTheirCause) {
  const BadPath& c = GetParam();
  Autoplay::Run run = Shipped(c.level, PlayMode::Path);
  DemoSolution* played = nullptr;
  run.editSolution = [&](DemoSolution& demo) {
    played = &demo;
    demo.Strokes.assign(1, DemoStroke{});
    demo.Strokes[0].Points = c.points;
    if (!c.besideLaneOf) return;
    const test::CreatureLane lane = test::LaneOf(&demo.GetSceneObject(), c.besideLaneOf);
    ASSERT_TRUE(lane.found && lane.level) << c.besideLaneOf;
    demo.Strokes[0].Points.push_back(BesideTheLane(lane));
    // Held for 3.2 s from the catch, and the level fails about 1 s after the breath is gone:
    // from a breath of 2, the swim through the lane (about 2.3 s at most) is caught in time.
    DemoStroke through;
    through.StartTime = std::numeric_limits<float>::max();
    through.Points = {BesideTheLane(lane), Vec3(-5, lane.y, lane.zLo)};
    demo.Strokes.push_back(through);
  };
  run.onLine = [&](const std::string& line) {
    if (c.besideLaneOf && played && played->Strokes.size() > 1 && line.find("breath: 2/") != std::string::npos)
      played->Strokes[1].StartTime = 0;
  };
  AutoplayReport r = Autoplay::RunHeadless(run);
  EXPECT_FALSE(r.completed) << Joined(r.lines);
  EXPECT_EQ(r.failCause, c.cause) << Joined(r.lines);
  EXPECT_TRUE(Has(r, std::string("fail: ") + c.cause)) << Joined(r.lines);
  EXPECT_TRUE(Has(r, c.line)) << Joined(r.lines);
  EXPECT_FALSE(Has(r, "treasure:")) << Joined(r.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, BadPaths,
    ::testing::Values(
        // Stops in open water away from the chest until the breath is gone.
        BadPath{"OpenWater", 1, {{-5, -0.9f, 3.2f}, {-5, -6, 3.5f}, {-5, -7, 3}}, "breath", "level start"},
        // Waits in the shark's lane.
        BadPath{"SharkLane", 7, {{-5, -0.9f, 3.2f}, {-5, -4, -2}}, "shark", "capture: Shark (shark)"},
        // Waits where the kraken patrols: caught and lifted, then out of breath.
        BadPath{"KrakenDen", 4, {{-5, -0.9f, 3.2f}, {-5, -3.9f, 0}}, "breath", "capture: Krake_1 (kraken)"},
        // Waits in a puffer fish's lane: pushed aside and let go, then out of breath.
        BadPath{"PufferLane", 5, {{-5, -0.9f, 3.2f}, {-5, -3.3f, 2.0f}}, "breath", "released: puffer fish"},
        // Into the octopus's lane with the breath almost gone: it runs out in its arms.
        BadPath{"OctopusLane", 6, {{-5, -0.9f, 3.2f}}, "octopus", "capture: Octopus_1 (octopus)", "Octopus_1"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Replay, SameSeedGivesTheSameFinalState) {
  // A level with every kind of creature, so their patrols take part in the hash.
  const AutoplayReport a = Autoplay::RunHeadless(Shipped(10, PlayMode::JoyStick, 77));
  const AutoplayReport b = Autoplay::RunHeadless(Shipped(10, PlayMode::JoyStick, 77));
  ASSERT_TRUE(a.completed) << Joined(a.lines);
  EXPECT_EQ(a.stateHash, b.stateHash);
  EXPECT_EQ(Joined(a.lines), Joined(b.lines));
}

TEST(AutoplayProgram, PrintsTheEventsAndExitsZeroOnCompletion) {
  test::ProgramResult run = test::RunTidepath("--headless --autoplay 1 --seed 3");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* part :
       {"level start: Level_1 (path)", "star: 1", "treasure: 2 star(s)", "complete: Level_1, 2 star(s), 50 coins"})
    EXPECT_NE(run.output.find(part), std::string::npos) << part << " in\n" << run.output;
}

TEST(AutoplayProgram, LevelWithoutATemplateFailsWithAMessage) {
  test::ProgramResult run = test::RunTidepath("--headless --autoplay 31 --mode joystick");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("LevelPrefab/Level_31_JoyStick was not spawned"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tp
