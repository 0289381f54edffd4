// The game stopped on the way to the reward — its window closed, SIGTERM, or killed outright
// as a phone kills an app — at any moment from the chest on: the next start has the finished
// level's advance and its award, once. A replay from the map stopped so: its new best stars
// and the coins for them, once, and the player's level as it was. And stopped on the failed
// screen: nothing was paid and the level stays.
#include <csignal>
#include <filesystem>

#include "JourneySupport.h"

namespace tp::journey {
namespace {

enum class Moment { RideToTheBoat, ScreenShows, CoinsFly, ButtonsShow };
// Killed: no shutdown runs; the next start finds the files as they were at that instant.
enum class Stop { WindowClosed, Terminated, Killed };

struct Case {
  const char* name;
  Moment moment;
  Stop stop;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr const char* kComplete = "Canvas/Screens/LevelCompleteScreen/";

class StoppedOnTheResult : public Journey, public ::testing::WithParamInterface<Case> {
 protected:
  // Closes the game as a player or the system does, and lets it shut down as the program does.
  void StopTheGame(Stop how) {
    auto* window = dynamic_cast<WindowDevice*>(device_.get());
    ASSERT_NE(window, nullptr);
    if (how == Stop::Killed) {
      namespace fs = std::filesystem;
      const fs::path left = fs::path(kept_.Path()) / "data";
      fs::copy(data_.Path(), left, fs::copy_options::recursive);
      Quit();
      fs::remove_all(data_.Path());
      fs::copy(left, data_.Path(), fs::copy_options::recursive);
      return;
    }
    if (how == Stop::WindowClosed) {
      SDL_Event e{};
      e.type = SDL_QUIT;
      device_->Send(e);
    } else {
      // The window's SDL answers SIGTERM with its quit event; without that the signal would
      // end this test program.
      struct sigaction now {};
      sigaction(SIGTERM, nullptr, &now);
      ASSERT_NE(now.sa_handler, SIG_DFL) << "nothing catches SIGTERM while the window is open";
      std::raise(SIGTERM);
    }
    Frames(1);
    ASSERT_FALSE(window->StillOpen()) << "the game did not close";
    Quit();
  }

  int FlyingCoins() {
    SceneObject* fly = Find("Canvas/CoinFly");
    int n = 0;
    for (int i = 0; fly && i < fly->ChildCount(); ++i)
      if (fly->GetChild(i)->ActiveSelf() && !fly->GetChild(i)->IsDestroyPending()) ++n;
    return n;
  }

  // Plays on to the moment, watching the screen.
  void PlayTo(Moment moment) {
    // The closed chest is gone from the sea once the swimmer has reached it.
    ASSERT_TRUE(WaitFor([&] { return !LevelShows("Chest"); }, 30)) << Story();
    if (moment == Moment::RideToTheBoat) {
      Wait(1.0);
      ASSERT_FALSE(Showing("LevelCompleteScreen"));
      return;
    }
    ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 10)) << Story();
    if (moment == Moment::CoinsFly) {
      ASSERT_TRUE(WaitFor([&] { return FlyingCoins() > 0; }, 2));
      ASSERT_NE(Coins("LevelCompleteScreen"), "50") << "every coin has landed already";
    }
    if (moment == Moment::ButtonsShow) {
      ASSERT_TRUE(WaitFor([&] { return CanTouch(std::string(kComplete) + "Button_Next"); }, 5));
    }
  }

  // A new start on the same data folder: the start screen's level and coins.
  void ExpectOnTheNextStart(const std::string& level, const std::string& coins) {
    Launch();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Showing("StartScreen"));
    EXPECT_TRUE(WaitFor([&] { return TextOf("Canvas/Screens/StartScreen/LevelLabel") == level; }, 1))
        << TextOf("Canvas/Screens/StartScreen/LevelLabel");
    EXPECT_TRUE(WaitFor([&] { return Coins("StartScreen") == coins; }, 1)) << Coins("StartScreen");
    // Wait a while on the start screen: nothing pays late.
    Wait(3);
    EXPECT_EQ(Coins("StartScreen"), coins);
  }

  test::TempDir kept_;  // the files a killed game left
};

TEST_P(StoppedOnTheResult, KeepsTheAdvanceAndTheAwardOnce) {
  Launch(PlayMode::Path, true);
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_EQ(Coins("StartScreen"), "0");
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, LevelPoint("Star_1"), LevelPoint("Chest")});
  PlayTo(GetParam().moment);
  if (HasFatalFailure()) return;
  StopTheGame(GetParam().stop);
  if (HasFatalFailure()) return;

  ExpectOnTheNextStart("Level 02", "50");
  if (HasFatalFailure()) return;
  // Play goes on with the next level; its reward adds its own award to the kept one.
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), "Level 02");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StoppedOnTheResult,
    ::testing::Values(Case{"WindowClosedOnTheRideToTheBoat", Moment::RideToTheBoat, Stop::WindowClosed},
                      Case{"WindowClosedAsTheScreenShows", Moment::ScreenShows, Stop::WindowClosed},
                      Case{"WindowClosedWhileCoinsFly", Moment::CoinsFly, Stop::WindowClosed},
                      Case{"WindowClosedWhenTheButtonsShow", Moment::ButtonsShow, Stop::WindowClosed},
                      Case{"TerminatedOnTheRideToTheBoat", Moment::RideToTheBoat, Stop::Terminated},
                      Case{"TerminatedAsTheScreenShows", Moment::ScreenShows, Stop::Terminated},
                      Case{"TerminatedWhileCoinsFly", Moment::CoinsFly, Stop::Terminated},
                      Case{"TerminatedWhenTheButtonsShow", Moment::ButtonsShow, Stop::Terminated},
                      Case{"KilledOnTheRideToTheBoat", Moment::RideToTheBoat, Stop::Killed},
                      Case{"KilledAsTheScreenShows", Moment::ScreenShows, Stop::Killed},
                      Case{"KilledWhileCoinsFly", Moment::CoinsFly, Stop::Killed},
                      Case{"KilledWhenTheButtonsShow", Moment::ButtonsShow, Stop::Killed}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

class StoppedOnTheFailedScreen : public StoppedOnTheResult {};

TEST_P(StoppedOnTheFailedScreen, PaysNothingAndKeepsTheLevel) {
  Launch(PlayMode::Path, true);
  if (IsSkipped() || HasFatalFailure()) return;
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  // Into the water and down, away from the chest, until the breath is gone.
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, {-5, -2.5f, 3.0f}});
  ASSERT_TRUE(WaitFor([&] { return Showing("LevelFailedScreen"); }, 30)) << Story();
  if (GetParam().moment == Moment::ButtonsShow) {
    ASSERT_TRUE(WaitFor([&] { return CanTouch("Canvas/Screens/LevelFailedScreen/Button_Retry"); }, 3));
  }
  StopTheGame(GetParam().stop);
  if (HasFatalFailure()) return;
  ExpectOnTheNextStart("Level 01", "0");
}

INSTANTIATE_TEST_SUITE_P(Moments, StoppedOnTheFailedScreen,
                         ::testing::Values(Case{"WindowClosedAsTheScreenShows", Moment::ScreenShows,
                                                Stop::WindowClosed},
                                           Case{"TerminatedWhenRetryShows", Moment::ButtonsShow, Stop::Terminated},
                                           Case{"KilledWhenRetryShows", Moment::ButtonsShow, Stop::Killed}),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

class StoppedOnAReplaysResult : public StoppedOnTheResult {
 protected:
  static std::string Tile(int place) {
    return "Canvas/Screens/LevelMapScreen/Panel/Tiles/Tile_" + std::to_string(place);
  }
};

TEST_P(StoppedOnAReplaysResult, KeepsTheNewBestStarsAndTheirCoinsOnceAndTheLevel) {
  Launch(PlayMode::Path, true);
  if (IsSkipped() || HasFatalFailure()) return;
  // Level 1 above its star: the chest's one star and the first award.
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, {-5, -1.2f, 0.4f}, LevelPoint("Chest")});
  ASSERT_TRUE(WaitFor([&] { return CanTouch(std::string(kComplete) + "Button_Next"); }, 40)) << Story();
  EXPECT_EQ(TextOf(std::string(kComplete) + "Award/Text_CoinCount"), "+50");
  TapOn(std::string(kComplete) + "Button_Next");
  Frames(3);
  ASSERT_TRUE(WaitFor([&] { return TextOf("Canvas/Screens/StartScreen/LevelLabel") == "Level 02"; }, 2));

  // Level 1 again from the map, through its star: one star beyond the best, one coin's worth.
  TapOn("Canvas/Screens/StartScreen/Button_Map");
  ASSERT_TRUE(Showing("LevelMapScreen"));
  const int before = heard_.started;
  TapOn(Tile(1));
  ASSERT_TRUE(WaitFor([&] { return heard_.started > before; }, 12)) << Story();
  ASSERT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), "Replay 01");
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, LevelPoint("Star_1"), LevelPoint("Chest")});
  PlayTo(GetParam().moment);
  if (HasFatalFailure()) return;
  if (GetParam().moment == Moment::ScreenShows) {
    EXPECT_EQ(TextOf(std::string(kComplete) + "Award/Text_CoinCount"), "+25");
  }
  StopTheGame(GetParam().stop);
  if (HasFatalFailure()) return;

  // Still level 2, the one new star's 25 coins once, and the map has the new best.
  ExpectOnTheNextStart("Level 02", "75");
  if (HasFatalFailure()) return;
  TapOn("Canvas/Screens/StartScreen/Button_Map");
  ASSERT_TRUE(Showing("LevelMapScreen"));
  EXPECT_EQ(LitStars(Tile(1) + "/Stars"), 2);
  EXPECT_TRUE(Visible(Tile(2) + "/Current"));
  EXPECT_TRUE(Visible(Tile(3) + "/Lock"));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

INSTANTIATE_TEST_SUITE_P(Moments, StoppedOnAReplaysResult,
                         ::testing::Values(Case{"TerminatedOnTheRideToTheBoat", Moment::RideToTheBoat,
                                                Stop::Terminated},
                                           Case{"TerminatedAsTheScreenShows", Moment::ScreenShows, Stop::Terminated},
                                           Case{"KilledOnTheRideToTheBoat", Moment::RideToTheBoat, Stop::Killed},
                                           Case{"KilledAsTheScreenShows", Moment::ScreenShows, Stop::Killed}),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace tp::journey
