// The planning player: its ways around what it sees, and its measure on the shipped levels.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <limits>

#include "app/Cli.h"
#include "app/Planner.h"
#include "support/ProgramRun.h"

namespace tp {
namespace {

// Distance from `p` to the nearest point of the segment from `a` to `b`. The projection of `p` is
// clamped to 0..1, so a point past an end is measured to that end: for a segment from (0, 0) to
// (2, 0), the point (5, 4) clamps to t = 1 and gives 5. Where both ends coincide t stays 0, which
// avoids a division by zero and gives the distance to `a`.
float DistToSeg(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const float l2 = glm::dot(d, d);
  const float t = l2 <= 0 ? 0.0f : std::clamp(glm::dot(p - a, d) / l2, 0.0f, 1.0f);
  return glm::length(p - (a + d * t));
}

// Nearest the polyline comes to `p`, sampled every 0.05.
float Nearest(const std::vector<Vec2>& route, Vec2 p) {
  // Stays infinite for a route of fewer than two points. That would satisfy every lower bound on
  // distance, so the caller must first make sure there is a segment.
  float best = std::numeric_limits<float>::infinity();
  // Measures to whole segments and not just their corners, so a long straight leg passing close to
  // `p` between two distant corners still counts.
  for (size_t i = 1; i < route.size(); ++i) best = std::min(best, DistToSeg(p, route[i - 1], route[i]));
  return best;
}

float Length(const std::vector<Vec2>& route) {
  float l = 0;
  for (size_t i = 1; i < route.size(); ++i) l += glm::length(route[i] - route[i - 1]);
  return l;
}

// Shared start of every route case; the length limits and clearances in the cases depend on it.
const Vec2 kFrom(-1.0f, 3.0f);

struct RouteCase {
  const char* name;
  std::vector<std::pair<std::string, std::vector<Planner::Seg>>> creatures;
  std::vector<Vec2> stars;
  std::vector<std::pair<Vec2, float>> bubbles;
  Vec2 chest;
  float breath;
  float maxLength;                            // the way is no longer than this
  std::vector<std::pair<Vec2, float>> near;   // it passes within this of each point
  std::vector<std::pair<Vec2, float>> clear;  // and never nearer than this to each point
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `RouteCase`. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class PlannerRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PlannerRoutes, GoesWhereAPlayerWould) {
  const RouteCase& c = GetParam();
  Planner planner(1, PlayMode::Path);
  // The planner must be shown the sea before it is asked for a route, since `Route` receives only
  // the start and the breath.
  planner.See(c.creatures, c.stars, c.bubbles, c.chest);
  const std::vector<Vec2> route = planner.Route(kFrom, c.breath);
  // Fatal because `front()` and `back()` need a non-empty route, and because the clearance checks
  // below would pass on a route without segments.
  ASSERT_GE(route.size(), 2u);
  EXPECT_LT(glm::length(route.front() - kFrom), 1e-4f);
  EXPECT_LT(glm::length(route.back() - c.chest), 1e-4f);
  EXPECT_LE(Length(route), c.maxLength);
  for (auto [p, d] : c.near) EXPECT_LE(Nearest(route, p), d) << p.x << ", " << p.y;
  for (auto [p, d] : c.clear) EXPECT_GE(Nearest(route, p), d) << p.x << ", " << p.y;
}

// The limits are set so that the wrong route fails. The straight line passes about 0.22 from the
// kraken's lower end, where 1.3 is demanded, and about 0.07 from the near star, just outside its
// 0.05. The two bubble cases differ in breath, 5 against 10, and in what they expect: going
// through (-5.2, 2.5) takes at least 11.08, so the limit of 11 rules that detour out, while the
// direct way is about 9.92.
INSTANTIATE_TEST_SUITE_P(Cases, PlannerRoutes,
                         ::testing::Values(
                             // Nothing in the way: about straight (the straight line is 6.3 long).
                             RouteCase{"OpenSea", {}, {}, {}, Vec2(-4, -2.5f), 10, 6.6f, {}, {}},
                             // A kraken seen patrolling across the straight line: the way keeps the head clear of it.
                             RouteCase{
                                 "AroundAKraken",
                                 {{"kraken", {{Vec2(-3.0f, 1.2f), Vec2(-3.0f, -0.2f), 0.6f}}}},
                                 {},
                                 {},
                                 Vec2(-4, -2.5f),
                                 10,
                                 12,
                                 {},
                                 {{Vec2(-3.0f, 1.2f), 1.3f}, {Vec2(-3.0f, -0.2f), 1.3f}, {Vec2(-3.0f, 0.5f), 1.3f}}},
                             // A shark's lane across the middle: kept clear by the body's reach.
                             RouteCase{"PastASharkLane",
                                       {{"shark", {{Vec2(-3.5f, 2.0f), Vec2(-3.5f, -1.5f), 0.38f}}}},
                                       {},
                                       {},
                                       Vec2(-6, 0.0f),
                                       10,
                                       16,
                                       {},
                                       {{Vec2(-3.5f, 0.0f), 0.85f}, {Vec2(-3.5f, 1.0f), 0.85f}}},
                             // A star just off the way is taken; one far across the sea is left.
                             RouteCase{"TakesTheNearStarOnly",
                                       {},
                                       {Vec2(-2.5f, 0.4f), Vec2(-9.0f, 3.5f)},
                                       {},
                                       Vec2(-4, -2.5f),
                                       10,
                                       9,
                                       {{Vec2(-2.5f, 0.4f), 0.05f}},
                                       {{Vec2(-9.0f, 3.5f), 2.0f}}},
                             // A long way with little breath goes through the bubble beside it ...
                             RouteCase{"ThroughABubbleWhenBreathIsShort",
                                       {},
                                       {},
                                       {{Vec2(-5.0f, 2.5f), 0.68f}},
                                       Vec2(-8.5f, -3.5f),
                                       5,
                                       16,
                                       {{Vec2(-5.2f, 2.5f), 0.05f}},
                                       {}},
                             // ... and past it with a full breath.
                             RouteCase{"PastTheBubbleWithFullBreath",
                                       {},
                                       {},
                                       {{Vec2(-5.0f, 2.5f), 0.68f}},
                                       Vec2(-8.5f, -3.5f),
                                       10,
                                       11,
                                       {},
                                       {{Vec2(-5.2f, 2.5f), 1.0f}}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Leaves `modes` at its default, which the tests below rely on to get three cells for each level.
PlannedDifficulty::Options Shipped(std::vector<int> levels, int runs) {
  PlannedDifficulty::Options o;
  o.assetsRoot = TIDEPATH_TEST_ASSETS;
  o.levels = std::move(levels);
  o.runs = runs;
  return o;
}

TEST(PlannedDifficulty, EarlyLevelsCompleteAtTheFirstTryInEveryMode) {
  const auto cells = PlannedDifficulty::Measure(Shipped({1, 2, 4}, 3));
  // Three levels in three modes, one cell for each pair.
  ASSERT_EQ(cells.size(), 9u);
  for (const auto& c : cells) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " mode " + std::to_string(static_cast<int>(c.mode)));
    EXPECT_EQ(c.runs, 3);
    EXPECT_EQ(c.firstTry, 3);
    // Each entry is the number of the try that reached the chest, so three ones agree with
    // `firstTry` being 3.
    EXPECT_EQ(c.tries, (std::vector<int>{1, 1, 1}));
    ASSERT_EQ(c.stars.size(), 3u);
    for (int s : c.stars) EXPECT_GE(s, 1);
  }
}

TEST(PlannedDifficulty, TheLastLevelFailsFirstTriesAndYieldsToPractice) {
  // Narrow passes between sharks and a chain of bubbles: a first try often fails, and what it
  // learns (room, waiting, breath) brings every planner to the chest within five tries.
  const auto cells = PlannedDifficulty::Measure(Shipped({30}, 4));
  ASSERT_EQ(cells.size(), 3u);
  int runs = 0, first = 0;
  for (const auto& c : cells) {
    runs += c.runs;
    first += c.firstTry;
    for (int t : c.tries) {
      // A 0 stands for a planner that never completed the level. The upper bound alone would let
      // it through.
      EXPECT_GE(t, 1) << "a planner never completed level 30 in mode " << static_cast<int>(c.mode);
      EXPECT_LE(t, 5);
    }
  }
  // One level in three modes with 4 runs each; at most half of those 12 may succeed at once, which
  // keeps the level from becoming too easy.
  EXPECT_EQ(runs, 12);
  EXPECT_LE(first, 6);
}

TEST(PlannedDifficulty, SameSeedGivesTheSameTable) {
  PlannedDifficulty::Options o = Shipped({3}, 4);
  // Two modes instead of the default three, hence the two cells expected below.
  o.modes = {PlayMode::Path, PlayMode::JoyStick};
  const auto a = PlannedDifficulty::Measure(o), b = PlannedDifficulty::Measure(o);
  EXPECT_EQ(PlannedDifficulty::Format(o, a), PlannedDifficulty::Format(o, b));
  ASSERT_EQ(a.size(), 2u);
  for (size_t i = 0; i < a.size(); ++i) {
    // The table shows only rounded shares, medians and averages, so the underlying values are
    // compared too.
    EXPECT_EQ(a[i].tries, b[i].tries);
    EXPECT_EQ(a[i].stars, b[i].stars);
  }
}

TEST(PlannedDifficulty, TableRowsStartWithTheLevelAndTheFirstTryShare) {
  // Three of 4 first tries give 75, all within five give 100, and the stars average 10 / 4 = 2.5.
  PlannedDifficulty::Cell one{1, PlayMode::Path, 4, 3, {1, 1, 1, 2}, {2, 2, 3, 3}, {{"shark", 1}}};
  // The 0 is a run that never completed, so there are only three star counts for four tries. It
  // sorts last in the median: 1, 3, 7, never, of which the lower middle value, 3, is printed. In
  // the joined row the stars average 19 / 7, shown as 2.7.
  PlannedDifficulty::Cell two{1, PlayMode::JoyStick, 4, 1, {1, 3, 0, 7}, {3, 3, 3}, {{"breath", 3}}};
  PlannedDifficulty::Options o;
  o.runs = 4;
  const std::string table = PlannedDifficulty::Format(o, {one, two});
  // 4 of 8 at the first try; 6 of 8 within five; tries 1,1,1,2,1,3,>10,7: median 1.
  for (const char* row : {"| 1 | 50 | 75 | 1 | 2.7 |", "| 1 | path | 75 | 100 | 1 | 2.5 | shark 1 |",
                          "| 1 | joystick | 25 | 50 | 3 | 3.0 | breath 3 |"})
    EXPECT_NE(table.find(row), std::string::npos) << row << " in\n" << table;
}

CliParse Parse(std::vector<const char*> args) {
  // A command line starts with the program's name, which the parser does not read as an option.
  args.insert(args.begin(), "tidepath");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(PlannedDifficultyProgram, ChoosesThePlayer) {
  EXPECT_EQ(Parse({"--difficulty"}).options.difficultyPlayer, "bent");
  CliParse p = Parse({"--difficulty", "--player", "planner", "--routes", "3"});
  ASSERT_FALSE(p.exitNow) << p.output;
  EXPECT_EQ(p.options.difficultyPlayer, "planner");
  // An unknown player must be refused while parsing, with a non-zero exit code, before any
  // measuring starts.
  CliParse bad = Parse({"--difficulty", "--player", "robot"});
  EXPECT_TRUE(bad.exitNow);
  EXPECT_NE(bad.exitCode, 0);
}

TEST(PlannedDifficultyProgram, PrintsTheTable) {
  test::ProgramResult run = test::RunTidepath("--difficulty --player planner --levels 1 --routes 2 --mode joystick");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // With a single mode the level's joined row and its joystick row carry the same shares.
  for (const char* part : {"| level | first try % |", "| 1 | 100 | 100 | 1 |", "| 1 | joystick | 100 |"})
    EXPECT_NE(run.output.find(part), std::string::npos) << part << " in\n" << run.output;
  // Searches for the longer mode name, because "joystick" by itself is expected in the output.
  EXPECT_EQ(run.output.find("joystick-inwater"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tp
