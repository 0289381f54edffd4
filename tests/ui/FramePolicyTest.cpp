// Which screens of the shipped main scene may rest at the lower frame rate.
#include "MainSceneFixture.h"
#include "app/FramePolicy.h"

namespace tp {
namespace {

class FramePolicyOnMainScene : public MainSceneFixture {
 protected:
  void SetUp() override { Load(); }
};

TEST_F(FramePolicyOnMainScene, MenusRestButTheCoverTheIntroAndPlayDoNot) {
  ASSERT_TRUE(Shown("StartScreen"));
  EXPECT_TRUE(FramePolicy::MenuAtRest());
  screens->ManageSettingScreen(true);
  EXPECT_TRUE(FramePolicy::MenuAtRest());
  screens->ManageSettingScreen(false);

  Click("Canvas/Screens/StartScreen/Button_Start");
  ASSERT_TRUE(Shown("LoadingScreen"));
  EXPECT_FALSE(FramePolicy::MenuAtRest()) << "the loading cover leads into the camera intro";
  RunUntil([&] { return Shown("GamePlayScreen"); }, 3.0);
  EXPECT_FALSE(FramePolicy::MenuAtRest()) << "the camera intro moves the whole view";
  RunUntil([&] { return profile->IsGameStart; }, 10.0);
  ASSERT_TRUE(profile->IsGameStart);
  EXPECT_FALSE(FramePolicy::MenuAtRest());

  // A failed level's screen rests once play is over.
  game->LevelFail();
  RunUntil([&] { return Shown("LevelFailedScreen"); }, 10.0);
  ASSERT_TRUE(Shown("LevelFailedScreen"));
  EXPECT_FALSE(profile->IsGameStart);
  EXPECT_TRUE(FramePolicy::MenuAtRest());
}

TEST(FramePolicy, NoGameScreensNeverRests) { EXPECT_FALSE(FramePolicy::MenuAtRest()); }

}  // namespace
}  // namespace tp
