// The fixture level played from the start button to the level-complete screen.
#include "HazardsWorld.h"
#include "platform/render/Camera.h"
#include "ui/ScreenContainer.h"

namespace tp {
namespace {

// Plays a whole level through the platform's touches and axes. PressStart comes after Load,
// because it needs the start screen and the profile that the loaded scene provides.
class WholeLevelTest : public HazardsWorld {
 protected:
  // The ASSERT leaves only this helper when the game has not started within 3 seconds; the calling
  // test records the failure and still runs on.
  void PressStart() {
    ScreenContainer::Instance()->OnStartButtonPressed();
    RunUntil([&] { return profile->IsGameStart; }, 3.0);
    ASSERT_TRUE(profile->IsGameStart);
  }
  // Touches are given in window pixels, so world points are projected through the gameplay camera
  // first.
  Vec2 Screen(const Vec3& world) const { return Vec2(game->MainCamera_GamePlay->WorldToScreenPoint(world)); }
};

TEST_F(WholeLevelTest, PathModeFromStartToLevelComplete) {
  Load(PlayMode::Path);
  PressStart();
  const std::vector<Vec3> path = {{-5, -1.0f, 8.0f}, {-5, -1.2f, 7.0f}, {-5, -1.5f, 3.0f},
                                  {-5, -1.7f, 1.0f}, {-5, -2.0f, 0.0f}, {-5, -2.5f, -2.0f}};
  platform.TouchDown(0, Screen(path[0]));
  platform.Step();
  // Each leg is dragged in 8 moves with a frame after each, so the game sees a stroke and not a
  // jump. At s = 8 the factor is 1 and the touch lands on path[i]; the 5 legs take 40 frames.
  for (size_t i = 1; i < path.size(); ++i)
    for (int s = 1; s <= 8; ++s) {
      platform.TouchMove(0, Screen(math::Lerp(path[i - 1], path[i], s / 8.0f)));
      platform.Step();
    }
  platform.TouchUp(0);
  platform.Step();
  // Either result screen ends the wait, so a failed level is reported at once and not after the
  // full 40 seconds.
  RunUntil([&] { return ScreenActive("LevelComplete") || ScreenActive("LevelFailed"); }, 40.0);
  EXPECT_TRUE(ScreenActive("LevelComplete"));
  EXPECT_EQ(game->CollectedStar, 3);  // two pickups and the chest
  EXPECT_EQ(Character().Position(), Find("EndPointFinal_2")->GetTransform().Position());
}

TEST_F(WholeLevelTest, JoystickModeFromStartToLevelComplete) {
  Load(PlayMode::JoyStick);
  PressStart();
  platform.TouchDown(0, Screen(Vec3(-5, -1, 8)));
  platform.Step();
  platform.TouchUp(0);
  RunUntil([&] { return game->isJumpCompleted; }, 3.0);
  ASSERT_TRUE(game->isJumpCompleted);
  EXPECT_TRUE(game->IsPlayerInWater);
  platform.SetAxes(1.0f, -0.17f);
  // The axes stay held until the game stops, and are zeroed before the wait for the result screen.
  RunUntil([&] { return !profile->IsGameStart; }, 15.0);
  platform.SetAxes(0, 0);
  RunUntil([&] { return ScreenActive("LevelComplete") || ScreenActive("LevelFailed"); }, 20.0);
  EXPECT_TRUE(ScreenActive("LevelComplete"));
  EXPECT_GE(game->CollectedStar, 1);
}

}  // namespace
}  // namespace tp
