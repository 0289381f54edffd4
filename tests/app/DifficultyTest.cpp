// The difficulty measure on the shipped levels: repeatable, and fair at no bend.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/Cli.h"
#include "app/DemoSolution.h"
#include "app/Difficulty.h"
#include "support/ProgramRun.h"

namespace tp {
namespace {

Difficulty::Options Shipped() {
  Difficulty::Options o;
  o.assetsRoot = TIDEPATH_TEST_ASSETS;
  return o;
}

// One level a test, so the thirty levels' runs spread over the test run's processes.
class UnbentRoutes : public ::testing::TestWithParam<int> {};

TEST_P(UnbentRoutes, CompleteTheLevelInEveryMode) {
  // The route goes through the same resampling and stick rewriting as a bent one, so a fault
  // there shows as a level that no longer completes.
  Difficulty::Options o = Shipped();
  o.levels = {GetParam()};
  // Amplitude 0 leaves the route unbent.
  o.amplitudes = {0.0f};
  const std::vector<Difficulty::Cell> cells = Difficulty::Measure(o);
  // One level times one amplitude leaves one cell for each of the three modes.
  ASSERT_EQ(cells.size(), 3u);
  for (const Difficulty::Cell& c : cells) {
    EXPECT_EQ(c.level, GetParam());
    EXPECT_EQ(c.runs, 1);
    EXPECT_EQ(c.completed, 1) << "level " << c.level << " mode " << static_cast<int>(c.mode);
    ASSERT_EQ(c.breathAtTreasure.size(), 1u);
    EXPECT_GT(c.breathAtTreasure[0], 0);
  }
}

// Range leaves out its end, so this is levels 1 to 30.
INSTANTIATE_TEST_SUITE_P(Shipped, UnbentRoutes, ::testing::Range(1, 31),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

TEST(Difficulty, SameSeedGivesTheSameTable) {
  Difficulty::Options o = Shipped();
  o.levels = {5, 10};
  o.amplitudes = {0.6f};
  o.variants = 3;
  const auto a = Difficulty::Measure(o), b = Difficulty::Measure(o);
  // The text is compared first, then the numbers behind it, as rounding in the table could hide a
  // difference.
  EXPECT_EQ(Difficulty::Format(o, a), Difficulty::Format(o, b));
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].completed, b[i].completed);
    EXPECT_EQ(a[i].breathAtTreasure, b[i].breathAtTreasure);
    EXPECT_EQ(a[i].gaps, b[i].gaps);
  }
  // Another seed bends the routes another way.
  Difficulty::Options other = o;
  // The only option changed, so a different table can come from nothing else.
  other.seed = 2;
  EXPECT_NE(Difficulty::Format(o, a), Difficulty::Format(other, Difficulty::Measure(other)));
}

TEST(Difficulty, BendKeepsTheEndsAndHasTheAskedSize) {
  struct Case {
    float amplitude;
    float low, high;  // of the root-mean-square distance, away from the ends
  };
  // An unbent route may be off by float rounding only; at 0.6 the distance must lie between half
  // and one and a half times the amplitude.
  for (Case c : {Case{0.0f, 0.0f, 1e-4f}, Case{0.6f, 0.3f, 0.9f}}) {
    SCOPED_TRACE(c.amplitude);
    double sum = 0;
    int n = 0;
    // Twenty variants are pooled into one mean, so that a single route that bends little or much
    // doesn't decide the result.
    for (int variant = 0; variant < 20; ++variant) {
      DemoSolution demo;
      demo.Strokes.push_back({0, {{-5, -1, 3}, {-5, -5, -3}}});
      Difficulty::Perturb(demo, c.amplitude, 1, variant, 2.0f, Vec2(-1, 3));
      const std::vector<Vec3>& p = demo.Strokes[0].Points;
      // The stroke went in with two points, so this shows that it was resampled. It also keeps n
      // above zero for the division below.
      ASSERT_GT(p.size(), 20u);
      EXPECT_EQ(p.front(), Vec3(-5, -1, 3));
      EXPECT_EQ(p.back(), Vec3(-5, -5, -3));
      for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].x, -5);
        EXPECT_LE(p[i].y, -0.9f);
        const float t = static_cast<float>(i) / static_cast<float>(p.size() - 1);
        // The ends are held in place and bend less near them, so the first and last fifth would
        // pull the mean down.
        if (t < 0.2f || t > 0.8f) continue;
        // Halfway, at t = 0.5, this is (-5, -3, 0).
        const Vec3 on(-5, -1 - 4 * t, 3 - 6 * t);  // resampled evenly along the straight line
        sum += glm::dot(p[i] - on, p[i] - on);
        ++n;
      }
    }
    const double rms = std::sqrt(sum / n);
    EXPECT_GE(rms, c.low);
    EXPECT_LE(rms, c.high);
  }
}

CliParse Parse(std::vector<const char*> args) {
  // The program's name comes first, as in a real argv. The list is taken by value, so the caller's
  // copy keeps its indexes.
  args.insert(args.begin(), "tidepath");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(DifficultyProgram, ReadsItsListsAndRefusesBadOnes) {
  CliParse p = Parse({"--difficulty", "--levels", "2,7", "--bends", "0,0.45", "--routes", "5"});
  ASSERT_FALSE(p.exitNow) << p.output;
  EXPECT_TRUE(p.options.difficulty);
  EXPECT_EQ(p.options.difficultyLevels, (std::vector<int>{2, 7}));
  EXPECT_EQ(p.options.difficultyBends, (std::vector<float>{0.0f, 0.45f}));
  EXPECT_EQ(p.options.difficultyRoutes, 5);
  for (std::vector<const char*> bad : {std::vector<const char*>{"--difficulty", "--levels", "0"},
                                       {"--difficulty", "--bends", "-0.5"},
                                       {"--difficulty", "--bends", "wide"},
                                       {"--difficulty", "--routes", "0"}}) {
    CliParse b = Parse(bad);
    EXPECT_TRUE(b.exitNow) << bad[2];
    // Index 2 is the refused value, which names the failing case.
    EXPECT_NE(b.exitCode, 0) << bad[2];
  }
}

TEST(DifficultyProgram, PrintsTheTableAndExitsZero) {
  // Runs the program itself, so the options, the measuring and the printing are tested together.
  test::ProgramResult run = test::RunTidepath("--difficulty --levels 1,4 --bends 0,0.6 --routes 2 --mode joystick");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* part : {"| level | bend 0 | bend 0.6 |", "| 1 | 100 | 100 |", "| 4 | joystick | 100 ·", "kraken "})
    EXPECT_NE(run.output.find(part), std::string::npos) << part << " in\n" << run.output;
  // A search for "joystick" would match this longer mode name as well, so its absence is checked
  // by itself: only the mode asked for may be measured.
  EXPECT_EQ(run.output.find("joystick-inwater"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tp
