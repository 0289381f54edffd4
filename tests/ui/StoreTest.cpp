// The store: opening state, try-on, buying, the preview, powers, tabs and the coin-plus button.
#include "MainSceneFixture.h"

#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "support/AnimationStatePrint.h"
#include "ui/PowerUnlockRule.h"
#include "ui/StoreScreen.h"

namespace tp {
namespace {

constexpr const char* kStore = "Canvas/Screens/StoreScreen";

// Each test starts from a freshly loaded main scene with the start screen in front. The helpers
// press the scene's real buttons and then read back what the rows, the preview stage and the
// profile hold, so a test covers the wiring of the scene as well as the screen's code.
class Store : public MainSceneFixture {
 protected:
  void SetUp() override { Load(); }
  // Sets store, which stays null until the first call, so a test that calls a handler through the
  // pointer has to open the store first. It presses a button of the start screen, so tests close
  // the store before opening it again.
  void Open() {
    Click("Canvas/Screens/StartScreen/Button_Store");
    ASSERT_TRUE(Shown("StoreScreen"));
    store = &Get<StoreScreen>(kStore);
  }
  // Category names the panel, the scroll panel and the row alike: RowPath("Dress", 3) ends in
  // /List/DressPanel/ScrollPanel_Dress/MainContent/Dress_3.
  std::string RowPath(const char* category, int n) const {
    return std::string(kStore) + "/List/" + category + "Panel/ScrollPanel_" + category + "/MainContent/" + category +
           "_" + std::to_string(n);
  }
  bool RowPart(const char* category, int n, const char* part) const {
    return Find(RowPath(category, n) + "/" + part)->ActiveSelf();
  }
  // A hidden label reads as "", so one comparison checks both that the label shows and what it
  // says. A row that is neither owned nor locked gives "".
  std::string Status(const char* category, int n) const {
    return RowPart(category, n, "Text_Usable") ? TextOf(RowPath(category, n) + "/Text_Usable") : "";
  }
  // Works like Status: "" means that the row shows no coin panel, as for an owned dress or a
  // locked power.
  std::string Price(const char* category, int n) const {
    return RowPart(category, n, "CoinPanel") ? TextOf(RowPath(category, n) + "/CoinPanel/Text_CoinCount") : "";
  }
  bool BuyShown() const { return Find(std::string(kStore) + "/Button_BuyItem")->ActiveSelf(); }
  std::string BuyPrice() const { return TextOf(std::string(kStore) + "/Button_BuyItem/Text"); }
  void Buy() { Click(std::string(kStore) + "/Button_BuyItem"); }
  bool Popup() const { return Find(std::string(kStore) + "/NotEnoughCoinPopup")->ActiveSelf(); }
  // A missing sprite gives "" and so fails the comparison with a readable message instead of
  // dereferencing null.
  std::string TabSprite(const char* tab) const {
    auto& s = Get<Image>(std::string(kStore) + "/Tabs/" + tab).sprite;
    return s ? s->path : "";
  }
  SceneObject* Model(int k) const { return Find("StorePreviewStage/CharacterParent/Character_" + std::to_string(k)); }
  // Reads the animator's integer parameter, which is the dance the preview was told to play, so no
  // frames have to run before checking it.
  StoreAnimation Dance(int k) const {
    return static_cast<StoreAnimation>(Model(k)->GetComponent<Animator>()->GetInteger("AnimatorIndex"));
  }
  std::string DressTexture(int k) const {
    auto t = Model(k)->Find("Stick_Man")->GetComponent<SkinnedMeshRenderer>()->GetMainTexture();
    return t ? t->path : "";
  }
  // Sets the balance to exactly n by adding the difference, whatever was there before: with 199
  // held, GiveCoins(200) adds 1.
  void GiveCoins(int n) { UserProfile::AddCoins(n - UserProfile::CoinBalance()); }

  StoreScreen* store = nullptr;
};

TEST_F(Store, OpensOnTheDressTabWithTheEquippedItemInUse) {
  // Order matters: each update equips the dress it names, so the second call puts dress 1 back on
  // while 4 stays owned.
  profile->UpdateDressID(4);  // owns 1 and 4; 1 stays equipped
  profile->UpdateDressID(1);
  Open();
  EXPECT_EQ(TabSprite("Button_DressTab"), "Sprites/TabEnable");
  for (const char* tab : {"Button_AnimationTab", "Button_CharacterTab", "Button_PowerTab"})
    EXPECT_EQ(TabSprite(tab), "Sprites/TabDisable") << tab;
  EXPECT_TRUE(Find(std::string(kStore) + "/List/DressPanel")->ActiveSelf());
  EXPECT_FALSE(Find(std::string(kStore) + "/List/AnimationPanel")->ActiveSelf());
  EXPECT_EQ(Status("Dress", 1), "Item in Use");
  EXPECT_TRUE(RowPart("Dress", 1, "Image_Border"));
  EXPECT_EQ(Status("Dress", 4), "Use");
  EXPECT_FALSE(RowPart("Dress", 4, "Image_Border"));
  // Entry n - 1 belongs to row n. Rows 1 and 4 are owned and show no price.
  const char* prices[] = {"", "150", "200", "", "400", "500"};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Price("Dress", n), prices[n - 1]) << n;
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(Popup());
  // Exactly one preview model: the equipped character in the equipped dress, not dancing.
  EXPECT_TRUE(Model(1)->ActiveSelf());
  for (int k = 2; k <= 4; ++k) EXPECT_FALSE(Model(k)->ActiveSelf());
  EXPECT_EQ(DressTexture(1), "Textures/Character_1_Dress_1");
  EXPECT_EQ(Dance(1), StoreAnimation::Idle);
}

TEST_F(Store, TryingOnADressShowsItAndItsPriceWithoutEquipping) {
  Open();
  Click(RowPath("Dress", 3));
  EXPECT_TRUE(RowPart("Dress", 3, "Image_Border"));
  EXPECT_FALSE(RowPart("Dress", 1, "Image_Border"));
  EXPECT_TRUE(BuyShown());
  EXPECT_EQ(BuyPrice(), "200");
  EXPECT_EQ(DressTexture(1), "Textures/Character_1_Dress_3");
  // Trying on changes only the preview and the border; the profile and the "Item in Use" label
  // stay with dress 1.
  EXPECT_EQ(profile->DressID, 1);
  EXPECT_EQ(Status("Dress", 1), "Item in Use");
  // Closing forgets the try-on.
  Click(std::string(kStore) + "/Header/Button_Close");
  Open();
  EXPECT_EQ(DressTexture(1), "Textures/Character_1_Dress_1");
}

TEST_F(Store, BuyingNeedsTheFullPriceAndEquipsAtOnce) {
  struct Case {
    int balance;
    bool bought;
  };
  // One coin short of dress 3's price of 200, then exactly the price. The failing case has to come
  // first, because both share one profile and the purchase would leave the dress owned, with
  // nothing to buy.
  for (Case c : {Case{199, false}, Case{200, true}}) {
    SCOPED_TRACE(c.balance);
    GiveCoins(c.balance);
    Open();
    Click(RowPath("Dress", 3));
    Buy();
    EXPECT_EQ(Popup(), !c.bought);
    EXPECT_EQ(UserProfile::CoinBalance(), c.bought ? 0 : c.balance);
    EXPECT_EQ(profile->DressID, c.bought ? 3 : 1);
    EXPECT_EQ(Status("Dress", 3), c.bought ? "Item in Use" : "");
    EXPECT_EQ(BuyShown(), !c.bought);
    if (!c.bought) {
      Click(std::string(kStore) + "/NotEnoughCoinPopup/Panel/Button_Ok");
      EXPECT_FALSE(Popup());
      EXPECT_TRUE(RowPart("Dress", 3, "Image_Border"));  // the selection stays
    }
    Click(std::string(kStore) + "/Header/Button_Close");
  }
  // The purchase is saved: a fresh look at the profile owns it.
  EXPECT_TRUE(StoreScreen::IsOwned(profile->GetOwenedDressIDs(), 3));
}

TEST_F(Store, PreviewDancesOnTheAnimationTabUntilAnotherItemIsChosen) {
  // Enough for both purchases below: the dance at 250 and dress 2 at 150.
  GiveCoins(1000);
  Open();
  Click(std::string(kStore) + "/Tabs/Button_AnimationTab");
  EXPECT_EQ(Dance(1), StoreAnimation::Dance_1);  // the equipped dance
  Click(RowPath("Animation", 5));
  EXPECT_EQ(Dance(1), StoreAnimation::Dance_5);  // tried on
  EXPECT_EQ(BuyPrice(), "250");
  Buy();
  EXPECT_EQ(profile->AnimationID, 5);
  EXPECT_EQ(Dance(1), StoreAnimation::Dance_5);
  Click(std::string(kStore) + "/Tabs/Button_DressTab");
  EXPECT_EQ(Dance(1), StoreAnimation::Dance_5);  // switching tabs alone does not stop the dance
  Click(RowPath("Dress", 2));
  EXPECT_EQ(Dance(1), StoreAnimation::Idle);
  Buy();  // a bought dress returns the preview to no dance as well
  EXPECT_EQ(Dance(1), StoreAnimation::Idle);
  Click(std::string(kStore) + "/Tabs/Button_CharacterTab");
  Click(RowPath("Character", 2));
  EXPECT_TRUE(Model(2)->ActiveSelf());
  EXPECT_FALSE(Model(1)->ActiveSelf());
  EXPECT_EQ(DressTexture(2), "Textures/Character_2_Dress_2");  // the last selected dress on the new model
  // Selecting a character only previews it; without a purchase character 1 stays equipped.
  EXPECT_EQ(profile->CharacterID, 1);
}

TEST_F(Store, LockedPowersCannotBeBoughtUnlockedOnesRepeatedly) {
  GiveCoins(1000);
  Open();
  Click(std::string(kStore) + "/Tabs/Button_PowerTab");
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Status("Power", n), "Locked") << n;
    EXPECT_TRUE(RowPart("Power", n, "Image_Locked"));
    EXPECT_EQ(Price("Power", n), "");
    EXPECT_FALSE(Get<Button>(RowPath("Power", n)).interactable);
  }
  EXPECT_NE(TextOf(RowPath("Power", 1) + "/Text_PowerDesc"), "");
  EXPECT_FALSE(BuyShown());
  Buy();  // a stale press with nothing pending takes nothing
  EXPECT_EQ(UserProfile::CoinBalance(), 1000);

  platform.Prefs().SetInt("Power_2_Unlocked", 1);
  Click(RowPath("Power", 2));  // drawn locked, so the row does not take the press
  EXPECT_EQ(Status("Power", 2), "Locked");
  Click(std::string(kStore) + "/Tabs/Button_PowerTab");  // redrawn with the unlock
  Click(RowPath("Power", 2));
  EXPECT_EQ(Status("Power", 2), "");
  EXPECT_EQ(Price("Power", 2), "350");
  EXPECT_TRUE(Get<Button>(RowPath("Power", 2)).interactable);
  ASSERT_TRUE(BuyShown());
  // A power is counted rather than owned once, so it stays selected and can be bought again at
  // once: 1000 - 350 - 350 leaves 300 coins and a count of 2.
  Buy();
  Buy();
  EXPECT_EQ(profile->GetPowerCount(2), 2);
  EXPECT_EQ(UserProfile::CoinBalance(), 300);
  EXPECT_TRUE(BuyShown());
  Buy();  // 300 < 350
  EXPECT_TRUE(Popup());
  EXPECT_EQ(profile->GetPowerCount(2), 2);
}

TEST_F(Store, ReachingALevelUnlocksPowersForGood) {
  // Three steps up from level 1. At level 4 the rule unlocks powers 1 and 2 but not yet 3 and 4.
  for (int i = 1; i < 4; ++i) profile->UpdateCurrentLevel();  // level 4
  PowerUnlockRule::Apply();
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(profile->GetPowerUnlockStatus(id), id <= 2) << id;
  EXPECT_EQ(platform.Prefs().GetInt("Power_2_Unlocked", 0), 1);
  // Completing a level applies the rule too.
  for (int i = 0; i < 2; ++i) {
    // Showing the screen is what completes a level, so it is hidden again to let the next pass
    // show it anew. Two passes lead from level 4 to 6, which unlocks power 3 as well.
    screens->LevelCompleteScreen->SetActive(true);
    screens->LevelCompleteScreen->SetActive(false);
  }
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 6);
  EXPECT_TRUE(profile->GetPowerUnlockStatus(3));
  EXPECT_FALSE(profile->GetPowerUnlockStatus(4));
}

TEST_F(Store, TabOutsideTheRangeShowsNoPanelAndNoSelectedTab) {
  Open();
  const size_t sounds = ButtonSounds();
  // The four tabs are numbered from 1, so these are the values just below and just above the
  // range, and a negative one. No tab button sends them, hence the direct call.
  for (int tab : {0, 5, -1}) {
    store->OnTabChangeButtonPressed(tab);
    for (const char* t : {"Button_DressTab", "Button_AnimationTab", "Button_CharacterTab", "Button_PowerTab"})
      EXPECT_EQ(TabSprite(t), "Sprites/TabDisable") << tab << t;
    for (const char* p : {"DressPanel", "AnimationPanel", "CharacterPanel", "PowerPanel"})
      EXPECT_FALSE(Find(std::string(kStore) + "/List/" + p)->ActiveSelf()) << tab << p;
    EXPECT_FALSE(BuyShown());
  }
  // The press sound does not depend on the tab being valid: three calls, three sounds.
  EXPECT_EQ(ButtonSounds(), sounds + 3);
}

TEST_F(Store, CoinPlusIsOnlyInADeveloperGameWhereItAddsAThousandSilently) {
  const std::string plus = std::string(kStore) + "/Header/CoinCounter/Button_CoinPlus";
  // A player's game: no "+" to see, and its handler gives nothing even if reached: shown
  // (as a changed scene file could show it), it is pressed for real, and pays nothing.
  Open();
  EXPECT_FALSE(Find(plus)->ActiveSelf());
  Find(plus)->SetActive(true);
  ASSERT_TRUE(Get<Button>(plus).IsInteractable());
  Click(plus);
  store->OnCoinPlusButtonPressed();
  EXPECT_EQ(UserProfile::CoinBalance(), 0);
  Click(std::string(kStore) + "/Header/Button_Close");

  StoreScreen::DeveloperCoins = true;  // --developer-coins
  Open();
  EXPECT_TRUE(Find(plus)->ActiveSelf());
  // Counted after Open, so that the press on the store button does not enter the comparison below.
  const size_t sounds = ButtonSounds();
  for (int press = 1; press <= 3; ++press) {
    Click(plus);
    EXPECT_EQ(UserProfile::CoinBalance(), 1000 * press);
    EXPECT_EQ(TextOf(std::string(kStore) + "/Header/CoinCounter/Text_Coins"), std::to_string(1000 * press));
  }
  EXPECT_EQ(ButtonSounds(), sounds);
  // The flag is static and outlives the fixture, so leaving it on would carry developer coins into
  // later tests in the same process.
  StoreScreen::DeveloperCoins = false;
}

}  // namespace
}  // namespace tp
