// The Bubble Trail's limits on a shipped level: no bubble above the water's top band, and no
// more than one level's worth however long and scribbled the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/DemoSolution.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "support/JoinedLines.h"
#include "ui/PowerUnlockRule.h"
#include "ui/ScreenContainer.h"

namespace tp {
namespace {

constexpr int kBubbleTrail = 3;

// The bubbles in the level when the path is handed over (level 1 has none of its own).
std::vector<Vec3> BubblesAtPathDrawn(const std::vector<Vec3>& path) {
  std::vector<Vec3> bubbles;
  bool counted = false;
  Autoplay::Run run;
  run.assetsRoot = TIDEPATH_TEST_ASSETS;
  run.level = 1;
  run.mode = PlayMode::Path;
  run.editSolution = [&](DemoSolution& demo) {
    demo.Strokes.assign(1, DemoStroke{});
    demo.Strokes[0].StartTime = 0.2f;
    demo.Strokes[0].Points = path;
    demo.TimeLimit = 30;
    // The power held, unlocked and picked by a tap on its start-screen counter.
    Engine::Current().GetDevices().prefs->SetInt(PowerUnlockRule::PreferenceKey(kBubbleTrail), 1);
    UserProfile::Instance()->SetPowerCount(kBubbleTrail, 1);
    SceneObject* start = ScreenContainer::Instance()->StartScreen.Get();
    start->Find("Powers/Power_" + std::to_string(kBubbleTrail))->GetComponent<Button>()->Press();
  };
  run.onLine = [&](const std::string& line) {
    if (counted || line.find("path: ") == std::string::npos) return;
    counted = true;
    SceneObject* level = GamePlay::Instance()->currentLevelObject.Get();
    for (auto& child : level->Children())
      if (child->Name() == "BubbleSphere") bubbles.push_back(child->GetTransform().Position());
  };
  const AutoplayReport r = Autoplay::RunHeadless(run);
  EXPECT_TRUE(counted) << "the path was never drawn:\n" << test::Joined(r.lines);
  return bubbles;
}

TEST(BubbleTrailLimits, NoBubbleAboveTheTopBandAndAtMostTwentyFour) {
  // 10 m just under the surface (y -0.3), then about 90 m of zigzags deep under water: more
  // than 30 places 3 m apart, several of them in the top band.
  std::vector<Vec3> path = {{-5, -0.9f, 3.2f}, {-5, -0.3f, 3}, {-5, -0.3f, -7}};
  for (int leg = 0; leg < 12; ++leg) path.push_back({-5, leg % 2 ? -1.5f : -9.0f, leg % 2 ? -7.0f : 3.0f});
  const std::vector<Vec3> bubbles = BubblesAtPathDrawn(path);
  EXPECT_EQ(bubbles.size(), 24u);
  float highest = -100;
  for (const Vec3& b : bubbles) highest = std::max(highest, b.y);
  EXPECT_LE(highest, -0.6f) << "a bubble was left in the top band, where the swimmer is at the surface";
}

}  // namespace
}  // namespace tp
