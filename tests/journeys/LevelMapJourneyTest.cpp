// The map of the sea: a level's stars on it once finished, a finished level played again and
// what that pays, and the moment after the last level that says the sea is done.
#include <cstdio>

#include "JourneySupport.h"
#include "app/DemoSolution.h"
#include "session/WayPointManager.h"

namespace tp::journey {
namespace {

constexpr Vec3 kIntoTheWater{-5, -0.9f, 3.2f};
// Level 1 without its star: above it, then down onto the chest.
constexpr Vec3 kAboveTheStar{-5, -1.2f, 0.4f};
constexpr const char* kMap = "Canvas/Screens/LevelMapScreen/Panel/";
constexpr const char* kHudLevel = "Canvas/Screens/GamePlayScreen/LevelLabel";
constexpr const char* kStartLevel = "Canvas/Screens/StartScreen/LevelLabel";
constexpr const char* kAward = "Canvas/Screens/LevelCompleteScreen/Award/Text_CoinCount";

std::string Numbered(const char* format, int n) {
  char text[48];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

class LevelMapJourney : public Journey {
 protected:
  std::string Tile(int place) { return std::string(kMap) + "Tiles/Tile_" + std::to_string(place); }
  int TileStars(int place) { return LitStars(Tile(place) + "/Stars"); }
  // The map from the start screen.
  void OpenMap() {
    ASSERT_TRUE(Showing("StartScreen"));
    TapOn("Canvas/Screens/StartScreen/Button_Map");
    ASSERT_TRUE(Showing("LevelMapScreen"));
  }
  // Pages of the map until the tile of `level` shows; its place on the page.
  int PageTo(int level) {
    for (int turns = 0; turns < 20; ++turns) {
      for (int place = 1; place <= 12; ++place)
        if (Visible(Tile(place)) && TextOf(Tile(place) + "/Number") == std::to_string(level)) return place;
      const std::string prev = std::string(kMap) + "Button_PrevPage";
      const std::string next = std::string(kMap) + "Button_NextPage";
      const int first = std::stoi(TextOf(Tile(1) + "/Number"));
      if (level < first && Visible(prev))
        TapOn(prev);
      else if (level > first && Visible(next))
        TapOn(next);
      else
        break;
    }
    ADD_FAILURE() << "no tile of level " << level << " on any page of the map";
    return 1;
  }
  // A tile of the map tapped: that level behind the cover, then its camera intro.
  void PlayFromTheMap(int place) {
    const int before = heard_.started;
    TapOn(Tile(place));
    ASSERT_FALSE(Showing("LevelMapScreen"));
    ASSERT_TRUE(Showing("LoadingScreen"));
    ASSERT_TRUE(WaitFor([&] { return heard_.started > before; }, 12)) << Story();
    ASSERT_TRUE(Showing("GamePlayScreen"));
  }
  // The result after drawing: its stars and award as the screen shows them, then Next.
  void RewardThenNext(int stars, const std::string& award) {
    ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 30)) << Story();
    EXPECT_TRUE(WaitFor([&] { return ResultStars() == stars; }, 4)) << ResultStars();
    EXPECT_EQ(TextOf(kAward), award);
    ASSERT_TRUE(WaitFor([&] { return CanTouch("Canvas/Screens/LevelCompleteScreen/Button_Next"); }, 5));
    TapOn("Canvas/Screens/LevelCompleteScreen/Button_Next");
    Frames(3);
  }
  // The spawned level's designer strokes, drawn by hand at their moments: each once its time
  // has come and the swimmer has swum the path before and nothing holds it.
  void DrawTheDemo() {
    GamePlay* g = GamePlay::Instance();
    SceneObject* level = g ? g->currentLevelObject.Get() : nullptr;
    const DemoSolution* demo = level ? level->GetComponent<DemoSolution>() : nullptr;
    ASSERT_NE(demo, nullptr) << "the level in play has no designer solution";
    const double start = Now();
    auto idle = [&] {
      Transform* s = Swimmer();
      auto* f = s ? s->GetSceneObject().GetComponent<WayPointManager>() : nullptr;
      return f && f->pathCounter >= static_cast<int>(f->WayPaths.size()) && !g->IsCaughtbyAnyAnimal &&
             !g->isCaughtByShark;
    };
    for (size_t i = 0; i < demo->Strokes.size(); ++i) {
      const DemoStroke& stroke = demo->Strokes[i];
      if (stroke.Points.empty()) continue;
      const bool ready = WaitFor(
          [&] {
            return Showing("LevelCompleteScreen") || Showing("LevelFailedScreen") ||
                   (Now() - start >= stroke.StartTime && (i == 0 || idle()));
          },
          demo->TimeLimit);
      ASSERT_TRUE(ready) << "stroke " << i << " never came due\n" << Story();
      if (Showing("LevelCompleteScreen") || Showing("LevelFailedScreen")) return;
      std::vector<Vec3> onPlane;
      for (const Vec3& p : stroke.Points) onPlane.emplace_back(-5, p.y, p.z);
      DrawThrough(onPlane);
    }
  }
};

TEST_F(LevelMapJourney, AJustFinishedLevelsStarsOnTheMapAndAReplayPaysOnlyForMoreStars) {
  Launch();
  ASSERT_TRUE(Showing("StartScreen"));
  ASSERT_EQ(Coins("StartScreen"), "0");

  // Level 1, past its star: only the chest's star, and the first award.
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  DrawFromSwimmer({kIntoTheWater, kAboveTheStar, LevelPoint("Chest")});
  ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 30)) << Story();
  EXPECT_FALSE(Visible("Canvas/Screens/LevelCompleteScreen/ReplayNote"));
  RewardThenNext(1, "+50");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return TextOf(kStartLevel) == "Level 02"; }, 1));

  // The map: level 1 finished with its one star, level 2 marked as the player's, 3 locked.
  OpenMap();
  if (HasFatalFailure()) return;
  EXPECT_EQ(TextOf(Tile(1) + "/Number"), "1");
  EXPECT_EQ(TileStars(1), 1);
  EXPECT_FALSE(Visible(Tile(1) + "/Lock"));
  EXPECT_TRUE(Visible(Tile(2) + "/Current"));
  EXPECT_FALSE(Visible(Tile(1) + "/Current"));
  EXPECT_TRUE(Visible(Tile(3) + "/Lock"));
  EXPECT_EQ(TextOf(std::string(kMap) + "Text_Total").rfind("1 of ", 0), 0u) << TextOf(std::string(kMap) + "Text_Total");
  // A locked level does not start.
  Tap(PixelOf(Tile(3)));
  EXPECT_TRUE(Showing("LevelMapScreen"));

  // Level 1 again, through its star this time: the in-level bar says it is a replay, and the
  // one star more than before pays one coin's worth.
  PlayFromTheMap(1);
  if (HasFatalFailure()) return;
  EXPECT_EQ(TextOf(kHudLevel), "Replay 01");
  DrawFromSwimmer({kIntoTheWater, LevelPoint("Star_1"), LevelPoint("Chest")});
  ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 30)) << Story();
  EXPECT_TRUE(WaitFor([&] { return Coins("LevelCompleteScreen") == "75"; }, 6)) << Coins("LevelCompleteScreen");
  EXPECT_TRUE(Visible("Canvas/Screens/LevelCompleteScreen/ReplayNote"));
  EXPECT_EQ(TextOf("Canvas/Screens/LevelCompleteScreen/ReplayNote"), "New best! 25 coins for each new star");
  RewardThenNext(2, "+25");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Showing("StartScreen"));
  EXPECT_TRUE(WaitFor([&] { return Coins("StartScreen") == "75"; }, 1)) << Coins("StartScreen");
  // A replay is no progress: the player is still at level 2.
  EXPECT_EQ(TextOf(kStartLevel), "Level 02");

  // The map keeps the better result; the same result again pays nothing.
  OpenMap();
  if (HasFatalFailure()) return;
  EXPECT_EQ(TileStars(1), 2);
  PlayFromTheMap(1);
  if (HasFatalFailure()) return;
  DrawFromSwimmer({kIntoTheWater, LevelPoint("Star_1"), LevelPoint("Chest")});
  ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 30)) << Story();
  EXPECT_EQ(TextOf("Canvas/Screens/LevelCompleteScreen/ReplayNote"), "A replay pays only for stars beyond your best");
  RewardThenNext(2, "+0");
  if (HasFatalFailure()) return;
  Wait(2);
  EXPECT_EQ(Coins("StartScreen"), "75");

  // Play still starts the player's own level.
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  EXPECT_EQ(TextOf(kHudLevel), "Level 02");
  EXPECT_EQ(GamePlay::Instance()->currentLevelObject->Name(), "Level_2");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// In a real window too: the map's tiles are where the player taps them on the drawn screen.
class StarsOnTheMap : public LevelMapJourney, public ::testing::WithParamInterface<bool> {};

TEST_P(StarsOnTheMap, OutlastARelaunch) {
  const bool window = GetParam();
  Launch(PlayMode::Path, window);
  if (IsSkipped() || HasFatalFailure()) return;
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  DrawFromSwimmer({kIntoTheWater, LevelPoint("Star_1"), LevelPoint("Chest")});
  RewardThenNext(2, "+50");
  if (HasFatalFailure()) return;
  Launch(PlayMode::Path, window);
  if (HasFatalFailure()) return;
  OpenMap();
  if (HasFatalFailure()) return;
  EXPECT_EQ(TileStars(1), 2);
  EXPECT_TRUE(Visible(Tile(2) + "/Current"));
  // Level 1 again from its tile.
  PlayFromTheMap(1);
  if (HasFatalFailure()) return;
  EXPECT_EQ(TextOf(kHudLevel), "Replay 01");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

INSTANTIATE_TEST_SUITE_P(Devices, StarsOnTheMap, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "InAWindow" : "Headless"; });

TEST_F(LevelMapJourney, AfterTheLastLevelTheSeaIsDoneThenPlayGoesOnNamingTheLevelReplayed) {
  Launch();
  if (HasFatalFailure()) return;
  const int last = UserProfile::Instance()->TotalLevels;
  LaunchAtLevel(last);
  if (HasFatalFailure()) return;
  ASSERT_EQ(TextOf(kStartLevel), Numbered("Level %02d", last));

  // The map opens on the page of the last level, marked as the player's.
  OpenMap();
  if (HasFatalFailure()) return;
  const int place = PageTo(last);
  EXPECT_TRUE(Visible(Tile(place) + "/Current"));
  TapOn(std::string(kMap) + "Button_Close");
  ASSERT_TRUE(Showing("StartScreen"));

  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  DrawTheDemo();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen") || Showing("LevelFailedScreen"); }, 60)) << Story();
  ASSERT_TRUE(Showing("LevelCompleteScreen")) << Story();
  ASSERT_TRUE(WaitFor([&] { return CanTouch("Canvas/Screens/LevelCompleteScreen/Button_Next"); }, 5));
  const int stars = ResultStars();
  EXPECT_GE(stars, 1);
  TapOn("Canvas/Screens/LevelCompleteScreen/Button_Next");
  Frames(3);

  // The moment: the sea is done, with every star earned over it (here only the last level's).
  ASSERT_TRUE(Showing("SeaDoneScreen")) << Story();
  EXPECT_NE(Story().find("screen sea done"), std::string::npos) << Story();
  EXPECT_EQ(TextOf("Canvas/Screens/SeaDoneScreen/Panel/Title"), "The sea is done!");
  const std::string said = TextOf("Canvas/Screens/SeaDoneScreen/Panel/Text_Stars");
  EXPECT_EQ(said.rfind(Numbered("You swam all %d levels and earned ", last) + std::to_string(stars) + " of ", 0), 0u)
      << said;
  TapOn("Canvas/Screens/SeaDoneScreen/Panel/Button_Continue");
  ASSERT_FALSE(Showing("SeaDoneScreen"));
  ASSERT_TRUE(Showing("StartScreen"));
  EXPECT_TRUE(WaitFor([&] { return TextOf(kStartLevel) == Numbered("Level %02d", last + 1); }, 1))
      << TextOf(kStartLevel);

  // Every level of the map is finished now; the last one shows its stars.
  OpenMap();
  if (HasFatalFailure()) return;
  const int lastPlace = PageTo(last);
  EXPECT_EQ(TileStars(lastPlace), stars);
  EXPECT_FALSE(Visible(Tile(lastPlace) + "/Current"));
  EXPECT_FALSE(Visible(Tile(lastPlace) + "/Lock"));
  PressKey(SDL_SCANCODE_ESCAPE);  // the phone's back puts the map away
  ASSERT_FALSE(Showing("LevelMapScreen"));

  // Play goes on: a level comes back, and the in-level bar names it.
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  const std::string spawned = GamePlay::Instance()->currentLevelObject->Name();
  ASSERT_EQ(spawned.rfind("Level_", 0), 0u) << spawned;
  EXPECT_EQ(TextOf(kHudLevel), Numbered("Replay %02d", std::stoi(spawned.substr(6))));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace tp::journey
