// The main scene as shipped: it loads cleanly and starts on the start screen.
#include "MainSceneFixture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SeaBackdrop.h"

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

// The sea drawn behind the game camera is the scene's, and keeps to the level's water.
TEST_F(MainScene, TheSeaBackdropKeepsToTheSpawnedLevelsWaterSurface) {
  Load();
  SeaBackdrop* sea = RenderWorld::Get().Backdrop();
  ASSERT_NE(sea, nullptr);
  EXPECT_EQ(&sea->GetSceneObject(), Find("MainCamera_GamePlay"));
  EXPECT_EQ(sea->surfaceObject, "SurfaceCollider");
  EXPECT_FLOAT_EQ(sea->bandDistance, 14);
  EXPECT_EQ(sea->shallow, Vec3(0.12f, 0.56f, 0.72f));
  SceneObject* surface = game->currentLevelObject.Get()->FindDeep("SurfaceCollider");
  ASSERT_NE(surface, nullptr);
  surface->GetTransform().SetPosition(surface->GetTransform().Position() + Vec3(0, 0.75f, 0));
  EXPECT_FLOAT_EQ(sea->FollowSurface(engine), surface->GetTransform().Position().y);
  EXPECT_EQ(sea->Surface(), surface);
}

}  // namespace
}  // namespace tp
