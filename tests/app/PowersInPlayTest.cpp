// The store's powers in play: each one picked on the start screen, spent at the level start
// and seen to change how a shipped level ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/DemoSolution.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "profile/UserProfile.h"
#include "ui/PowerUnlockRule.h"
#include "ui/ScreenContainer.h"
#include "support/JoinedLines.h"

namespace tp {
namespace {

using test::Joined;

size_t Lines(const AutoplayReport& r, const std::string& part) {
  size_t n = 0;
  for (auto& l : r.lines) n += l.find(part) != std::string::npos;
  return n;
}

// One power held and unlocked, picked by a tap on its start-screen counter just before start.
void TakePower(int powerId) {
  Engine::Current().GetDevices().prefs->SetInt(PowerUnlockRule::PreferenceKey(powerId), 1);
  UserProfile::Instance()->SetPowerCount(powerId, 1);
  SceneObject* start = ScreenContainer::Instance()->StartScreen.Get();
  start->Find("Powers/Power_" + std::to_string(powerId))->GetComponent<Button>()->Press();
}

// Level `level` in path mode along `points` (one stroke), with `power` (0: none) picked.
AutoplayReport Play(int level, const std::vector<Vec3>& points, int power, float timeLimit = 45) {
  Autoplay::Run run;
  run.assetsRoot = TIDEPATH_TEST_ASSETS;
  run.level = level;
  run.mode = PlayMode::Path;
  run.editSolution = [=](DemoSolution& demo) {
    demo.Strokes.assign(1, DemoStroke{});
    demo.Strokes[0].StartTime = 0.2f;
    demo.Strokes[0].Points = points;
    demo.TimeLimit = timeLimit;
    if (power) TakePower(power);
  };
  return Autoplay::RunHeadless(run);
}

struct PowerCase {
  const char* name;
  int level;
  std::vector<Vec3> path;
  int power;
  const char* without;  // how the level ends without the power ("" completes)
  const char* with;     // and with it
};

class EachPower : public ::testing::TestWithParam<PowerCase> {};

TEST_P(EachPower, TurnsTheLevelsEnding) {
  const PowerCase& c = GetParam();
  const AutoplayReport plain = Play(c.level, c.path, 0);
  const AutoplayReport helped = Play(c.level, c.path, c.power);
  EXPECT_EQ(plain.completed ? std::string() : plain.failCause.substr(0, 10), c.without) << Joined(plain.lines);
  EXPECT_EQ(helped.completed ? std::string() : helped.failCause.substr(0, 10), c.with) << Joined(helped.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, EachPower,
    ::testing::Values(
        // A long way round to the chest: 10 s of breath are not enough, 16 are.
        PowerCase{
            "ExtraBreath", 1, {{-5, -0.9f, 3.2f}, {-5, -8, 3.6f}, {-5, -8, -1.5f}, {-5, -3.6f, 0.2f}}, 1, "breath", ""},
        // Straight through the shark's lane to the chest.
        PowerCase{
            "SharkShield", 7, {{-5, -0.9f, 3.2f}, {-5, -3, 0.5f}, {-5, -4, -1.5f}, {-5, -7.6f, -3}}, 2, "shark", ""},
        // Stopping in open water: the trail's last bubble is where the swimmer waits and
        // breathes, so the breath never runs out (the run ends at its time limit instead).
        PowerCase{"BubbleTrail", 1, {{-5, -0.9f, 3.2f}, {-5, -6, 3.5f}, {-5, -7, 3}}, 3, "breath", "time limit"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(StarMagnet, PullsAStarThePathMisses) {
  // Wide of the star at (-2.3, 1.7): more than a star's reach, within the magnet's 2.5 m.
  const std::vector<Vec3> wide{{-5, -0.9f, 3.2f}, {-5, -4, 3.2f}, {-5, -3.6f, 0.2f}};
  const AutoplayReport plain = Play(1, wide, 0);
  const AutoplayReport pulled = Play(1, wide, 4);
  ASSERT_TRUE(plain.completed) << Joined(plain.lines);
  ASSERT_TRUE(pulled.completed) << Joined(pulled.lines);
  EXPECT_EQ(Lines(plain, "star: "), 0u) << Joined(plain.lines);
  EXPECT_EQ(Lines(pulled, "star: "), 1u) << Joined(pulled.lines);
}

TEST(BubbleTrail, BubblesAppearAlongThePathAndRefillBreath) {
  const AutoplayReport r = Play(1, {{-5, -0.9f, 3.2f}, {-5, -6, 3.5f}, {-5, -7, 3}}, 3, 20);
  // One every 3 m of the 6 m path and one where it ends; the swimmer breathes in each.
  EXPECT_GE(Lines(r, "bubble: in"), 2u) << Joined(r.lines);
}

TEST(BubbleTrail, LeavesBubblesOnTheSwimmersWayWhenSteering) {
  auto steer = [](bool trail) {
    Autoplay::Run run;
    run.assetsRoot = TIDEPATH_TEST_ASSETS;
    run.level = 1;  // a level without bubbles of its own
    run.mode = PlayMode::JoyStick;
    run.editSolution = [=](DemoSolution&) {
      if (trail) TakePower(3);
    };
    return Autoplay::RunHeadless(run);
  };
  const AutoplayReport plain = steer(false);
  const AutoplayReport trail = steer(true);
  EXPECT_TRUE(trail.completed) << Joined(trail.lines);
  EXPECT_EQ(Lines(plain, "bubble: "), 0u) << Joined(plain.lines);
  EXPECT_GE(Lines(trail, "bubble: in"), 1u) << Joined(trail.lines);
}

}  // namespace
}  // namespace tp
