// What the store sells reaches the game: equipped looks on every character the player sees,
// powers picked on the start screen and spent at the level start, and the screens' notices
// and sharing buttons. Everything is done through the buttons of the shipped main scene.
#include "MainSceneFixture.h"

#include "platform/device/AtomicFile.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Slider.h"
#include "support/AnimationStatePrint.h"
#include "ui/GamePlayScreen.h"
#include "ui/PowerCountUpdater.h"
#include "ui/PowerUnlockRule.h"
#include "ui/SaveFailedNotice.h"

namespace tp {
namespace {

constexpr const char* kStore = "Canvas/Screens/StoreScreen";
constexpr const char* kStart = "Canvas/Screens/StartScreen";

std::string DressOf(SceneObject* character) {
  SceneObject* mesh = character ? character->Find("Stick_Man") : nullptr;
  auto* skin = mesh ? mesh->GetComponent<SkinnedMeshRenderer>() : nullptr;
  auto t = skin ? skin->GetMainTexture() : nullptr;
  return t ? t->path : "";
}

class StoreDelivers : public MainSceneFixture {
 protected:
  void SetUp() override { Load(); }
  void Relaunch() {
    engine.DestroyAllImmediate();
    UserProfile::ResetClassMembers();
    Load();
  }
  std::string Row(const char* category, int n) const {
    return std::string(kStore) + "/List/" + category + "Panel/ScrollPanel_" + category + "/MainContent/" + category +
           "_" + std::to_string(n);
  }
  void BuyInStore(const char* tab, const char* category, int n) {
    Click(std::string(kStore) + "/Tabs/" + tab);
    Click(Row(category, n));
    Click(std::string(kStore) + "/Button_BuyItem");
  }
  std::string SwimmerDress() const { return DressOf(game->MyPlayer ? &game->MyPlayer->GetSceneObject() : nullptr); }
  // Marina (character 2) wears a ponytail; the level templates' swimmer has none.
  bool SwimmerHasPonytail() const {
    SceneObject* tail = game->MyPlayer ? game->MyPlayer->GetSceneObject().Find("Body/Head/Ponytail") : nullptr;
    return tail && tail->ActiveInHierarchy();
  }
  void StartLevel() {
    Click(std::string(kStart) + "/Button_Start");
    RunUntil([&] { return profile->IsGameStart; }, 10.0);
  }
  void Complete() {
    profile->IsGameStart = false;
    Screen("GamePlayScreen")->SetActive(false);
    Screen("LevelCompleteScreen")->SetActive(true);
  }
  PowerCountUpdater& Counter(int id) const {
    return Get<PowerCountUpdater>(std::string(kStart) + "/Powers/Power_" + std::to_string(id));
  }
  void TapPower(int id) { Click(std::string(kStart) + "/Powers/Power_" + std::to_string(id)); }
  int StoredPowerCount(int id) const {
    auto doc = UserProfile::ParseXML("UserData.xml", true, false);
    if (!doc) return -1;
    for (auto p : doc.Value()->select_nodes("//Power"))
      if (p.node().attribute("id").as_int() == id) return p.node().attribute("value").as_int();
    return -1;
  }
};

TEST_F(StoreDelivers, BoughtLooksAreWornInTheLevelOnTheResultStageAndAfterARelaunch) {
  UserProfile::AddCoins(20000);
  Click(std::string(kStart) + "/Button_Store");
  // The opaque store covers the start screen, which stays active beneath it.
  EXPECT_TRUE(Shown("StartScreen"));
  BuyInStore("Button_CharacterTab", "Character", 2);
  BuyInStore("Button_DressTab", "Dress", 3);
  BuyInStore("Button_AnimationTab", "Animation", 4);
  ASSERT_EQ(profile->CharacterID, 2);
  ASSERT_EQ(profile->DressID, 3);
  ASSERT_EQ(profile->AnimationID, 4);
  Click(std::string(kStore) + "/Header/Button_Close");
  // The level waiting behind the start screen is dressed as soon as the store closes.
  EXPECT_EQ(SwimmerDress(), "Textures/Character_2_Dress_3");
  EXPECT_TRUE(SwimmerHasPonytail());

  StartLevel();
  EXPECT_EQ(SwimmerDress(), "Textures/Character_2_Dress_3");
  Complete();
  SceneObject* shown = Find("CompleteStage/Characters/Character_2");
  EXPECT_TRUE(shown->ActiveSelf());
  EXPECT_FALSE(Find("CompleteStage/Characters/Character_1")->ActiveSelf());
  EXPECT_EQ(DressOf(shown), "Textures/Character_2_Dress_3");
  Animator& dancer = *shown->GetComponent<Animator>();
  const auto cheer = static_cast<ResultAnimation>(dancer.GetInteger("AnimatorIndex"));
  EXPECT_TRUE(cheer >= ResultAnimation::Victory_1 && cheer <= ResultAnimation::Victory_4) << static_cast<int>(cheer);
  platform.RunSeconds(3.1);  // the buttons come, and the player's own dance with them
  EXPECT_EQ(static_cast<ResultAnimation>(dancer.GetInteger("AnimatorIndex")), ResultAnimation::EquippedDance_4);
  Click("Canvas/Screens/LevelCompleteScreen/Button_Next");
  platform.RunSeconds(0.2);
  // Every spawn wears it from its first frame: the next level's swimmer too.
  EXPECT_EQ(SwimmerDress(), "Textures/Character_2_Dress_3");
  EXPECT_TRUE(SwimmerHasPonytail());

  Relaunch();
  platform.RunSeconds(0.1);
  EXPECT_EQ(SwimmerDress(), "Textures/Character_2_Dress_3");
  EXPECT_TRUE(SwimmerHasPonytail());
  Screen("LevelFailedScreen")->SetActive(true);
  EXPECT_TRUE(Find("FailedStage/Characters/Character_2")->ActiveSelf());
  EXPECT_EQ(DressOf(Find("FailedStage/Characters/Character_2")), "Textures/Character_2_Dress_3");
}

TEST_F(StoreDelivers, PickedPowersAreSpentOnceAtTheStartShownAndReported) {
  for (int id : {1, 2}) platform.Prefs().SetInt(PowerUnlockRule::PreferenceKey(id), 1);
  profile->SetPowerCount(1, 2);
  profile->SetPowerCount(2, 1);
  profile->SetPowerCount(3, 1);  // held but locked
  // A locked power cannot be picked; a held, unlocked one toggles.
  EXPECT_FALSE(Get<Button>(std::string(kStart) + "/Powers/Power_3").interactable);
  EXPECT_EQ(Get<Image>(std::string(kStart) + "/Powers/Power_3").color, PowerCountUpdater::kUnavailable);
  game->TogglePowerChoice(3);
  EXPECT_FALSE(game->IsPowerChosen(3));
  for (int id : {1, 2, 4, 4}) TapPower(id);  // 4 is none held: nothing happens
  EXPECT_EQ(game->ChosenPowers, (std::vector<int>{1, 2}));
  EXPECT_EQ(Get<Image>(std::string(kStart) + "/Powers/Power_1").color, PowerCountUpdater::kLit);
  ASSERT_NE(Get<Image>(std::string(kStart) + "/Powers/Power_1").sprite, nullptr);
  EXPECT_EQ(Get<Image>(std::string(kStart) + "/Powers/Power_1").sprite->path, "Sprites/PowerPicked");
  EXPECT_EQ(Get<Image>(std::string(kStart) + "/Powers/Power_4").sprite->path, "Sprites/PanelDark");
  TapPower(2);
  TapPower(2);  // off and on again
  EXPECT_EQ(game->ChosenPowers, (std::vector<int>{1, 2}));

  StartLevel();
  EXPECT_EQ(profile->GetPowerCount(1), 1);
  EXPECT_EQ(profile->GetPowerCount(2), 0);
  EXPECT_EQ(profile->GetPowerCount(3), 1);
  EXPECT_EQ(StoredPowerCount(1), 1);  // saved at once
  EXPECT_EQ(StoredPowerCount(2), 0);
  EXPECT_EQ(Count("analytics.design Power_1_Used"), 1u);
  EXPECT_EQ(Count("analytics.design Power_2_Used"), 1u);
  EXPECT_EQ(Count("analytics.design"), 2u);
  EXPECT_EQ(game->Health, 16);  // Extra Breath's 6 in the data
  EXPECT_FLOAT_EQ(Get<Slider>("Canvas/Screens/GamePlayScreen/Slider_Health").maxValue, 16.0f);
  platform.Step();
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/ActivePowers"), "Extra Breath  \u00B7  Shark Shield");
  // The last shield went into this level: it is no longer picked; breath still is.
  EXPECT_EQ(game->ChosenPowers, (std::vector<int>{1}));

  // A restart keeps the powers of the level and spends none.
  game->isJumpCompleted = true;
  game->SharkEscapesLeft = 0;
  // The button shows only in joystick mode; its handler is what restarts.
  Get<GamePlayScreen>("Canvas/Screens/GamePlayScreen").OnRestartButtonPressed();
  RunUntil([&] { return profile->IsGameStart; }, 10.0);
  EXPECT_EQ(profile->GetPowerCount(1), 1);
  EXPECT_EQ(Count("analytics.design"), 2u);
  EXPECT_EQ(game->Health, 16);
  EXPECT_EQ(game->SharkEscapesLeft, 1);
  platform.Step();
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/ActivePowers"), "Extra Breath  \u00B7  Shark Shield");
  game->SharkEscapesLeft = 0;
  platform.Step();
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/ActivePowers"), "Extra Breath  \u00B7  Shark Shield (used)");

  // Back on the start screen the level's powers are gone.
  profile->IsGameStart = false;
  game->OnNextbuttonPressed();
  EXPECT_TRUE(game->ActivePowers.empty());
  StartLevel();
  EXPECT_EQ(profile->GetPowerCount(1), 0);
  EXPECT_EQ(Count("analytics.design Power_1_Used"), 2u);
}

TEST_F(StoreDelivers, APowerWhoseSpendCannotBeSavedIsNeitherSpentNorUsed) {
  platform.Prefs().SetInt(PowerUnlockRule::PreferenceKey(1), 1);
  profile->SetPowerCount(1, 1);
  TapPower(1);
  Click(std::string(kStart) + "/Button_Start");
  const FileOps saved = CurrentFileOps();
  CurrentFileOps().open = [](const char*, int, int) { return errno = ENOSPC, -1; };
  platform.RunSeconds(1.1);  // the level starts while the disk is full
  CurrentFileOps() = saved;
  EXPECT_EQ(profile->GetPowerCount(1), 1);
  EXPECT_TRUE(game->ActivePowers.empty());
  EXPECT_EQ(game->Health, 10);
  EXPECT_EQ(Count("analytics.design"), 0u);
  EXPECT_TRUE(Find("Canvas/SaveNotice/Panel")->ActiveSelf());
}

TEST_F(StoreDelivers, StoreCountersBeneathStayCurrent) {
  platform.Prefs().SetInt(PowerUnlockRule::PreferenceKey(1), 1);
  UserProfile::AddCoins(1000);
  Click(std::string(kStart) + "/Button_Store");
  Click(std::string(kStore) + "/Tabs/Button_PowerTab");
  Click(Row("Power", 1));
  Click(std::string(kStore) + "/Button_BuyItem");
  // Bought while the start screen lay beneath: its counters already say so (the coins
  // roll down over a second).
  EXPECT_EQ(TextOf(std::string(kStart) + "/Powers/Power_1/Count"), "1");
  platform.RunSeconds(1.1);
  EXPECT_EQ(TextOf(std::string(kStart) + "/CoinCounter/Text_Coins"), std::to_string(UserProfile::CoinBalance()));
  Click(std::string(kStore) + "/Header/Button_Close");
  EXPECT_TRUE(Get<Button>(std::string(kStart) + "/Powers/Power_1").interactable);
}

TEST_F(StoreDelivers, ShareAndFeedbackButtonsReachTheDevice) {
  Screen("LevelCompleteScreen")->SetActive(true);
  Click("Canvas/Screens/LevelCompleteScreen/Button_Share");
  RunUntil([&] { return Count("share ") > 0; }, 2.0);
  ASSERT_EQ(Count("share "), 1u);
  const std::string shared = platform.Calls().With("share ")[0];
  EXPECT_NE(shared.find("I swam through level 1 of Tidepath"), std::string::npos) << shared;
  EXPECT_NE(shared.find("screenshot.png"), std::string::npos) << shared;

  platform.Recorded().bridge.installed = {"com.google.android.gm"};
  Screen("SettingScreen")->SetActive(true);
  Click("Canvas/Screens/SettingScreen/Panel/Button_Feedback");
  platform.RunSeconds(0.1);
  auto mails = platform.Calls().With("bridge.startActivity");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0].find("FeedBack message"), std::string::npos) << mails[0];
}

TEST_F(StoreDelivers, AFailedSaveIsToldOnceInTheGame) {
  SceneObject* panel = Find("Canvas/SaveNotice/Panel");
  EXPECT_FALSE(panel->ActiveSelf());
  const FileOps saved = CurrentFileOps();
  CurrentFileOps().open = [](const char*, int, int) { return errno = ENOSPC, -1; };
  UserProfile::AddCoins(25);
  UserProfile::AddCoins(25);
  CurrentFileOps() = saved;
  platform.Step();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(TextOf("Canvas/SaveNotice/Panel/Text_Message"), SaveFailedNotice::kMessage);
  Click("Canvas/SaveNotice/Panel/Button_Ok");
  EXPECT_FALSE(panel->ActiveSelf());
  CurrentFileOps().open = [](const char*, int, int) { return errno = ENOSPC, -1; };
  UserProfile::AddCoins(25);
  CurrentFileOps() = saved;
  platform.RunSeconds(0.2);
  EXPECT_FALSE(panel->ActiveSelf());  // once per run
}

TEST_F(StoreDelivers, ADamagedSaveIsToldOnceByTheStartScreen) {
  EXPECT_FALSE(Find(std::string(kStart) + "/Notice")->ActiveSelf());  // a fresh game says nothing
  engine.DestroyAllImmediate();
  UserProfile::ResetClassMembers();
  ASSERT_TRUE(platform.Files().WriteAll("UserData.xml", "not a save"));
  Load();
  platform.Step();
  SceneObject* notice = Find(std::string(kStart) + "/Notice");
  ASSERT_TRUE(notice->ActiveSelf());
  EXPECT_NE(TextOf(std::string(kStart) + "/Notice/Panel/Text_Notice").find("Your saved game was damaged"),
            std::string::npos);
  Click(std::string(kStart) + "/Notice/Panel/Button_Ok");
  EXPECT_FALSE(notice->ActiveSelf());
  Relaunch();
  platform.Step();
  EXPECT_FALSE(Find(std::string(kStart) + "/Notice")->ActiveSelf());
}

}  // namespace
}  // namespace tp
