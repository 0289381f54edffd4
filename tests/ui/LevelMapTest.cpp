// The map of the sea, replays from it and what they pay, and the moment the sea is done.
#include "MainSceneFixture.h"

#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelMapScreen.h"

namespace tp {
namespace {

constexpr const char* kMap = "Canvas/Screens/LevelMapScreen";
constexpr const char* kComplete = "Canvas/Screens/LevelCompleteScreen";
constexpr const char* kDone = "Canvas/Screens/SeaDoneScreen";

class LevelMap : public MainSceneFixture {
 protected:
  void SetUp() override { Load(); }
  void ReachLevel(int n) {
    while (UserProfile::UserCurrentLevel() < n) profile->UpdateCurrentLevel();
  }
  void OpenMap() {
    Click("Canvas/Screens/StartScreen/Button_Map");
    platform.Step();
  }
  std::string Tile(int place) const { return std::string(kMap) + "/Panel/Tiles/Tile_" + std::to_string(place); }
  int LitStars(int place) const {
    SceneObject* stars = Find(Tile(place) + "/Stars");
    int lit = 0;
    for (int i = 0; i < stars->ChildCount(); ++i) lit += stars->GetChild(i)->Find("Image")->ActiveSelf() ? 1 : 0;
    return lit;
  }
  std::string Look(int place) const {
    const Image& back = Get<Image>(Tile(place));
    return back.sprite ? back.sprite->path : "";
  }
  bool Part(int place, const char* part) const { return Find(Tile(place) + "/" + part)->ActiveSelf(); }
  bool Tappable(int place) const { return Get<Button>(Tile(place)).IsInteractable(); }
  LevelMapScreen& Map() const { return Get<LevelMapScreen>(kMap); }
  // What GamePlay.LevelComplete does to the screens, with the stars the level counted.
  void Complete(int stars) {
    game->CollectedStar = stars;
    screens->GamePlayScreen->SetActive(false);
    screens->LevelCompleteScreen->SetActive(true);
  }
  void LeaveWithNext() {
    platform.RunSeconds(3.1);
    Click(std::string(kComplete) + "/Button_Next");
    platform.RunSeconds(2.0);
  }
};

TEST_F(LevelMap, EachTileShowsItsLevelsBestStarsAndWhetherItIsFinishedCurrentOrLocked) {
  ReachLevel(4);
  profile->RecordBestStars(1, 3);
  profile->RecordBestStars(2, 1);
  OpenMap();
  ASSERT_TRUE(Shown("LevelMapScreen"));
  struct Case {
    int place;
    const char* number;
    int lit;
    const char* look;
    bool current, locked, tappable;
  };
  const Case cases[] = {
      {1, "1", 3, "Sprites/TileFinished", false, false, true}, {2, "2", 1, "Sprites/TileFinished", false, false, true},
      {3, "3", 0, "Sprites/TileFinished", false, false, true}, {4, "4", 0, "Sprites/TileCurrent", true, false, true},
      {5, "5", 0, "Sprites/TileLocked", false, true, false},   {10, "10", 0, "Sprites/TileLocked", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    EXPECT_TRUE(Find(Tile(c.place))->ActiveSelf());
    EXPECT_EQ(TextOf(Tile(c.place) + "/Number"), c.number);
    EXPECT_EQ(LitStars(c.place), c.lit);
    EXPECT_EQ(Look(c.place), c.look);
    EXPECT_EQ(Part(c.place, "Current"), c.current);
    EXPECT_EQ(Part(c.place, "Lock"), c.locked);
    EXPECT_EQ(Part(c.place, "Stars"), !c.locked);
    EXPECT_EQ(Tappable(c.place), c.tappable);
  }
  // Ten levels on a page of twelve: two places stand for nothing.
  EXPECT_FALSE(Find(Tile(11))->ActiveSelf());
  EXPECT_FALSE(Find(Tile(12))->ActiveSelf());
  EXPECT_EQ(TextOf(std::string(kMap) + "/Panel/Text_Total"), "4 of 30 stars");
  EXPECT_EQ(TextOf(std::string(kMap) + "/Panel/Text_Page"), "Page 1 of 1");
  EXPECT_FALSE(Find(std::string(kMap) + "/Panel/Button_PrevPage")->ActiveSelf());
  EXPECT_FALSE(Find(std::string(kMap) + "/Panel/Button_NextPage")->ActiveSelf());
}

TEST_F(LevelMap, ManyLevelsArePagedAndTheMapOpensOnThePlayersPage) {
  profile->TotalLevels = 30;
  ReachLevel(14);
  profile->RecordBestStars(3, 2);
  OpenMap();
  EXPECT_EQ(Map().PageCount(), 3);
  EXPECT_EQ(TextOf(std::string(kMap) + "/Panel/Text_Page"), "Page 2 of 3");
  EXPECT_EQ(TextOf(Tile(2) + "/Number"), "14");
  EXPECT_TRUE(Part(2, "Current"));
  EXPECT_EQ(TextOf(std::string(kMap) + "/Panel/Text_Total"), "2 of 90 stars");
  EXPECT_TRUE(Find(std::string(kMap) + "/Panel/Button_PrevPage")->ActiveSelf());

  Click(std::string(kMap) + "/Panel/Button_NextPage");
  EXPECT_EQ(TextOf(std::string(kMap) + "/Panel/Text_Page"), "Page 3 of 3");
  EXPECT_EQ(TextOf(Tile(1) + "/Number"), "25");
  EXPECT_TRUE(Part(1, "Lock"));
  EXPECT_TRUE(Find(Tile(6))->ActiveSelf());
  EXPECT_EQ(TextOf(Tile(6) + "/Number"), "30");
  EXPECT_FALSE(Find(Tile(7))->ActiveSelf());
  EXPECT_FALSE(Find(std::string(kMap) + "/Panel/Button_NextPage")->ActiveSelf());

  Click(std::string(kMap) + "/Panel/Button_PrevPage");
  Click(std::string(kMap) + "/Panel/Button_PrevPage");
  EXPECT_EQ(TextOf(std::string(kMap) + "/Panel/Text_Page"), "Page 1 of 3");
  EXPECT_EQ(TextOf(Tile(12) + "/Number"), "12");
  EXPECT_FALSE(Find(std::string(kMap) + "/Panel/Button_PrevPage")->ActiveSelf());
  EXPECT_TRUE(Find(Tile(12))->ActiveSelf());
  EXPECT_EQ(LitStars(3), 2);
}

TEST_F(LevelMap, TheLastPageOnceTheWholeSeaIsDone) {
  profile->TotalLevels = 30;
  ReachLevel(31);
  OpenMap();
  EXPECT_EQ(TextOf(std::string(kMap) + "/Panel/Text_Page"), "Page 3 of 3");
  for (int place = 1; place <= 6; ++place) EXPECT_TRUE(Tappable(place)) << place;
}

TEST_F(LevelMap, AFinishedTileReplaysThatLevelBehindTheLoadingCover) {
  ReachLevel(4);
  OpenMap();
  Click(Tile(2));
  EXPECT_FALSE(Shown("LevelMapScreen"));
  EXPECT_FALSE(Shown("StartScreen"));
  EXPECT_TRUE(Shown("LoadingScreen"));
  EXPECT_EQ(profile->ReplayingLevel(), 2);
  RunUntil([&] { return profile->IsGameStart; }, 12.0);
  ASSERT_TRUE(profile->IsGameStart);
  EXPECT_EQ(game->currentLevelObject->Name(), "Level_2");
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), "Replay 02");
  // The start screen's label keeps the player's level.
  EXPECT_EQ(TextOf("Canvas/Screens/StartScreen/LevelLabel"), "Level 04");
}

TEST_F(LevelMap, ThePlayersOwnTileStartsItAsPlayDoesAndALockedOneDoesNothing) {
  ReachLevel(4);
  OpenMap();
  const size_t sounds = ButtonSounds();
  Map().OnTileButtonPressed(7);  // as if a locked tile's press got through
  EXPECT_EQ(ButtonSounds(), sounds);
  EXPECT_TRUE(Shown("LevelMapScreen"));
  EXPECT_EQ(profile->ReplayingLevel(), 0);
  Click(Tile(4));
  EXPECT_FALSE(Shown("LevelMapScreen"));
  EXPECT_TRUE(Shown("LoadingScreen"));
  EXPECT_EQ(profile->ReplayingLevel(), 0);
  RunUntil([&] { return profile->IsGameStart; }, 12.0);
  EXPECT_EQ(game->currentLevelObject->Name(), "Level_4");
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), "Level 04");
}

TEST_F(LevelMap, BackOrTheCloseButtonPutsTheMapAway) {
  OpenMap();
  UiEvents::Back();
  platform.Step();
  EXPECT_FALSE(Shown("LevelMapScreen"));
  EXPECT_TRUE(Shown("StartScreen"));
  OpenMap();
  Click(std::string(kMap) + "/Panel/Button_Close");
  EXPECT_FALSE(Shown("LevelMapScreen"));
}

TEST(ReplayAward, PaysOnlyForStarsBeyondTheBest) {
  struct Case {
    int stars, best, coins;
  };
  const Case cases[] = {{2, 1, 25}, {3, 0, 75}, {1, 2, 0}, {2, 2, 0}, {0, 0, 0}, {5, 1, 50}, {3, 3, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(LevelCompleteScreen::ReplayAward(c.stars, c.best), c.coins) << c.stars << " over " << c.best;
}

TEST_F(LevelMap, AReplayPaysForNewStarsKeepsTheBestAndLeavesTheLevel) {
  ReachLevel(4);
  profile->RecordBestStars(2, 1);
  ASSERT_TRUE(profile->BeginReplay(2));
  struct Case {
    int stars;
    const char* shown;
    int paid, best;
    const char* note;
  };
  // Each replay after the last: two new stars, then none more to pay for.
  const Case cases[] = {{3, "+50", 50, 3, "New best! 25 coins for each new star"},
                        {3, "+0", 0, 3, "A replay pays only for stars beyond your best"},
                        {1, "+0", 0, 3, "A replay pays only for stars beyond your best"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_TRUE(profile->BeginReplay(2));
    const int before = UserProfile::CoinBalance();
    Complete(c.stars);
    EXPECT_EQ(TextOf(std::string(kComplete) + "/Award/Text_CoinCount"), c.shown);
    EXPECT_TRUE(Find(std::string(kComplete) + "/ReplayNote")->ActiveSelf());
    EXPECT_EQ(TextOf(std::string(kComplete) + "/ReplayNote"), c.note);
    LeaveWithNext();
    EXPECT_EQ(UserProfile::CoinBalance(), before + c.paid);
    EXPECT_EQ(profile->GetBestStars(2), c.best);
    EXPECT_EQ(UserProfile::UserCurrentLevel(), 4);
    EXPECT_EQ(profile->ReplayingLevel(), 0);
    EXPECT_EQ(profile->ActualLevelToLoad, 4);
    EXPECT_TRUE(Shown("StartScreen"));
    EXPECT_FALSE(Shown("SeaDoneScreen"));
  }
  EXPECT_EQ(game->currentLevelObject->Name(), "Level_4");
}

TEST_F(LevelMap, AReplaySharesTheLevelItPlayed) {
  ReachLevel(4);
  ASSERT_TRUE(profile->BeginReplay(2));
  Complete(1);
  Click(std::string(kComplete) + "/Button_Share");
  RunUntil([&] { return Count("share ") > 0; }, 2.0);
  ASSERT_EQ(Count("share "), 1u);
  const std::string shared = platform.Calls().With("share ")[0];
  EXPECT_NE(shared.find("I swam through level 2 of Tidepath with 1 of 3 stars"), std::string::npos) << shared;
}

TEST_F(LevelMap, AFirstFinishPaysAsBeforeAndKeepsItsStars) {
  ReachLevel(3);
  Complete(2);
  EXPECT_EQ(TextOf(std::string(kComplete) + "/Award/Text_CoinCount"), "+150");
  EXPECT_FALSE(Find(std::string(kComplete) + "/ReplayNote")->ActiveSelf());
  LeaveWithNext();
  EXPECT_EQ(profile->GetBestStars(3), 2);
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 4);
  EXPECT_FALSE(Shown("SeaDoneScreen"));
}

TEST_F(LevelMap, FinishingTheLastLevelSaysTheSeaIsDoneThenPlayGoesOn) {
  ReachLevel(10);
  profile->RecordBestStars(1, 3);
  profile->RecordBestStars(4, 2);
  Complete(3);
  LeaveWithNext();
  ASSERT_TRUE(Shown("SeaDoneScreen"));
  EXPECT_TRUE(Shown("StartScreen"));
  EXPECT_EQ(TextOf(std::string(kDone) + "/Panel/Text_Stars"), "You swam all 10 levels and earned 8 of 30 stars.");
  Click(std::string(kDone) + "/Panel/Button_Continue");
  EXPECT_FALSE(Shown("SeaDoneScreen"));
  EXPECT_EQ(UserProfile::UserCurrentLevel(), 11);
  // Beyond the last level a level is drawn as before, and the in-level label names it.
  const int drawn = profile->ActualLevelToLoad;
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 10);
  Click("Canvas/Screens/StartScreen/Button_Start");
  RunUntil([&] { return profile->IsGameStart; }, 12.0);
  char label[16];
  std::snprintf(label, sizeof label, "Replay %02d", drawn);
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), label);

  // Finishing that draw (or a replay of the last level) says nothing more.
  Complete(1);
  LeaveWithNext();
  EXPECT_FALSE(Shown("SeaDoneScreen"));
  ASSERT_TRUE(profile->BeginReplay(10));
  Complete(3);
  LeaveWithNext();
  EXPECT_FALSE(Shown("SeaDoneScreen"));
}

TEST_F(LevelMap, EverythingTappableIsAFingerWideOnASmallPhone) {
  // 320 x 568 CSS pixels; a finger needs 44 x 44 of them.
  engine.GetDevices().screen = {320, 568};
  screens->SeaDoneScreen->SetActive(true);
  OpenMap();
  platform.Step();
  std::vector<std::string> paths = {
      "Canvas/Screens/StartScreen/Button_Map", std::string(kDone) + "/Panel/Button_Continue",
      std::string(kMap) + "/Panel/Button_Close", std::string(kMap) + "/Panel/Button_PrevPage",
      std::string(kMap) + "/Panel/Button_NextPage"};
  for (int place = 1; place <= 12; ++place) paths.push_back(Tile(place));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const Vec2 size = Get<RectTransform>(path).GetScreenRect().Size();
    EXPECT_GE(size.x, 44.0f);
    EXPECT_GE(size.y, 44.0f);
  }
}

}  // namespace
}  // namespace tp
