// The main scene as shipped: it loads cleanly and starts on the start screen.
#include "MainSceneFixture.h"

namespace tp {
namespace {

using MainScene = MainSceneFixture;

TEST_F(MainScene, LoadsWithOnlyTheStartScreenShown) {
  ASSERT_TRUE(Prefabs::Validate("Scenes/Main").empty());
  Load();
  EXPECT_TRUE(Shown("StartScreen"));
  for (const char* s :
       {"SettingScreen", "StoreScreen", "LoadingScreen", "GamePlayScreen", "LevelCompleteScreen", "LevelFailedScreen"})
    EXPECT_FALSE(Shown(s)) << s;
  EXPECT_EQ(TextOf("Canvas/Screens/StartScreen/CoinCounter/Text_Coins"), "0");
  EXPECT_EQ(TextOf("Canvas/Screens/StartScreen/LevelLabel"), "Level 01");
}

}  // namespace
}  // namespace tp
