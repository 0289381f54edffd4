// A new player's first minutes: a name, the first level drawn to the chest, the reward, Next.
#include "JourneySupport.h"

namespace tp::journey {
namespace {

class FirstLaunch : public Journey {
 protected:
  // The whole first level as a new player plays it; `window` runs it in a real window.
  void PlayFirstLevel(bool window) {
    Launch(PlayMode::Path, window);
    if (IsSkipped()) return;
    ASSERT_TRUE(Showing("StartScreen"));
    EXPECT_EQ(TextOf("Canvas/Screens/StartScreen/LevelLabel"), "Level 01");
    const std::string coinsBefore = Coins("StartScreen");

    // The name: tap the field, clear what it shows, type, Return.
    const std::string field = "Canvas/Screens/StartScreen/NameField";
    TapOn(field);
    const size_t shown = Find(field)->GetComponent<InputField>()->GetText().size();
    for (size_t i = 0; i < shown; ++i) PressKey(SDL_SCANCODE_BACKSPACE);
    Type("Mira");
    PressKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(TextOf(field + "/Text"), "Mira");

    PlayFromStartScreen();
    if (HasFatalFailure()) return;
    EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), "Level 01");
    EXPECT_EQ(HudStars(), 0);
    EXPECT_FLOAT_EQ(BreathBar(), 10);

    // From the swimmer, into the water, through the star, onto the chest.
    DrawFromSwimmer({{-5, -0.9f, 3.2f}, LevelPoint("Star_1"), LevelPoint("Chest")});
    EXPECT_EQ(heard_.paths, 1) << Story();
    ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 30)) << Story();
    EXPECT_FALSE(Showing("GamePlayScreen"));

    // The reward: both stars (the star and the chest) light up, the coins count up by 50.
    const std::string want = std::to_string(std::stoi(coinsBefore) + 50);
    EXPECT_TRUE(WaitFor([&] { return Coins("LevelCompleteScreen") == want; }, 6))
        << Coins("LevelCompleteScreen") << " instead of " << want;
    EXPECT_TRUE(WaitFor([&] { return ResultStars() == 2; }, 4)) << ResultStars();
    EXPECT_EQ(TextOf("Canvas/Screens/LevelCompleteScreen/Award/Text_CoinCount"), "+50");

    ASSERT_TRUE(WaitFor([&] { return CanTouch("Canvas/Screens/LevelCompleteScreen/Button_Next"); }, 5));
    TapOn("Canvas/Screens/LevelCompleteScreen/Button_Next");
    Frames(3);
    EXPECT_TRUE(Showing("StartScreen"));
    EXPECT_FALSE(Showing("LevelCompleteScreen"));
    // The counters fill a moment after the screen wakes.
    EXPECT_TRUE(WaitFor([&] { return TextOf("Canvas/Screens/StartScreen/LevelLabel") == "Level 02"; }, 1))
        << TextOf("Canvas/Screens/StartScreen/LevelLabel");
    EXPECT_TRUE(WaitFor([&] { return Coins("StartScreen") == want; }, 1)) << Coins("StartScreen");
    EXPECT_EQ(TextOf(field + "/Text"), "Mira");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }
};

TEST_F(FirstLaunch, NameFirstLevelRewardNext) { PlayFirstLevel(false); }

TEST_F(FirstLaunch, InAWindowThroughSdlsEventQueue) { PlayFirstLevel(true); }

}  // namespace
}  // namespace tp::journey
