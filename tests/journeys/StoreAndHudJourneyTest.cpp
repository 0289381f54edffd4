// The store's dress on the swimmer, and the in-level bar at the start of the next level.
#include "JourneySupport.h"

namespace tp::journey {
namespace {

constexpr const char* kStore = "Canvas/Screens/StoreScreen/";
constexpr const char* kHudLevel = "Canvas/Screens/GamePlayScreen/LevelLabel";

constexpr const char* kDress2 = "Canvas/Screens/StoreScreen/List/DressPanel/ScrollPanel_Dress/MainContent/Dress_2";

class StoreAndHud : public Journey {
 protected:
  // From the start screen of a player with a thousand coins saved: the store (whose "+" is not
  // in a player's game), the second dress bought; back on the start screen.
  void BuySecondDress() {
    TapOn("Canvas/Screens/StartScreen/Button_Store");
    ASSERT_TRUE(Showing("StoreScreen"));
    EXPECT_FALSE(CanTouch(std::string(kStore) + "Header/CoinCounter/Button_CoinPlus"));
    ASSERT_TRUE(WaitFor([&] { return Coins("StoreScreen/Header") == "1000"; }, 2)) << Coins("StoreScreen/Header");
    TapOn(kDress2);
    ASSERT_TRUE(WaitFor([&] { return CanTouch(std::string(kStore) + "Button_BuyItem"); }, 1));
    const std::string price = TextOf(std::string(kStore) + "Button_BuyItem/Text");
    TapOn(std::string(kStore) + "Button_BuyItem");
    const std::string left = std::to_string(1000 - std::stoi(price));
    EXPECT_TRUE(WaitFor([&] { return Coins("StoreScreen/Header") == left; }, 2))
        << Coins("StoreScreen/Header") << " after paying " << price;
    EXPECT_EQ(TextOf(std::string(kDress2) + "/Text_Usable"), "Item in Use");
    EXPECT_EQ(PreviewDress(), "Textures/Character_1_Dress_2");
    const std::string story = Story();
    EXPECT_NE(story.find("bought dress 2"), std::string::npos) << story;
    EXPECT_NE(story.find("put on dress 2"), std::string::npos) << story;
    TapOn(std::string(kStore) + "Header/Button_Close");
    ASSERT_TRUE(Showing("StartScreen"));
  }
  // What the store's preview character wears.
  std::string PreviewDress() {
    SceneObject* mesh = Find("StorePreviewStage/CharacterParent/Character_1");
    mesh = mesh ? mesh->FindDeep("Stick_Man") : nullptr;
    auto* r = mesh ? mesh->GetComponent<SkinnedMeshRenderer>() : nullptr;
    auto tex = r ? r->GetMainTexture() : nullptr;
    return tex ? tex->path : std::string();
  }
};

TEST_F(StoreAndHud, ABoughtDressIsPutOnAndStaysOnAfterARelaunch) {
  LaunchWithCoins(1000);
  BuySecondDress();
  if (HasFatalFailure()) return;
  Launch();
  TapOn("Canvas/Screens/StartScreen/Button_Store");
  ASSERT_TRUE(Showing("StoreScreen"));
  EXPECT_EQ(TextOf(std::string(kDress2) + "/Text_Usable"), "Item in Use");
  EXPECT_EQ(PreviewDress(), "Textures/Character_1_Dress_2");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(StoreAndHud, DressBoughtInTheStoreIsWornInTheLevel) {
  LaunchWithCoins(1000);
  BuySecondDress();
  if (HasFatalFailure()) return;
  PlayFromStartScreen();
  EXPECT_EQ(SwimmerDress(), "Textures/Character_1_Dress_2");
}

TEST_F(StoreAndHud, StarBarStartsDarkOnTheNextLevel) {
  Launch();
  FinishFirstLevel();
  if (HasFatalFailure()) return;
  PlayFromStartScreen();
  EXPECT_EQ(HudStars(), 0);
}

TEST_F(StoreAndHud, LevelLabelShowsTheNewLevelAsTheCoverLifts) {
  Launch();
  FinishFirstLevel();
  if (HasFatalFailure()) return;
  TapOn("Canvas/Screens/StartScreen/Button_Start");
  ASSERT_TRUE(WaitFor([&] { return Showing("GamePlayScreen"); }, 3));
  EXPECT_EQ(TextOf(kHudLevel), "Level 02");
}

TEST_F(StoreAndHud, BreathDrainsUnderWaterAfterAPathJustUnderTheSurface) {
  Launch();
  PlayFromStartScreen();
  // Along just under the surface, then down into open water, away from any bubble.
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, {-5, -3, 2}, {-5, -0.3f, 1}, {-5, -6, 3.5f}});
  Wait(14);
  EXPECT_LT(BreathBar(), 5) << Story();
  EXPECT_TRUE(WaitFor([&] { return Showing("LevelFailedScreen"); }, 20)) << Story();
}

}  // namespace
}  // namespace tp::journey
