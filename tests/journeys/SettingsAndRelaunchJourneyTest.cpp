// The settings switches, and a quit and relaunch that keeps what the player made.
#include <fstream>
#include <iterator>

#include "JourneySupport.h"

namespace tp::journey {
namespace {

constexpr const char* kSettings = "Canvas/Screens/SettingScreen/Panel/";
constexpr const char* kNameField = "Canvas/Screens/StartScreen/NameField";
constexpr const char* kButtonSound = "audio.oneshot Sounds/ButtonPress";

class SettingsAndRelaunch : public Journey {
 protected:
  void OpenSettings() {
    TapOn("Canvas/Screens/StartScreen/Button_Setting");
    ASSERT_TRUE(Showing("SettingScreen"));
  }
  void CloseSettings() {
    TapOn(std::string(kSettings) + "Button_Close");
    EXPECT_FALSE(Showing("SettingScreen"));
    EXPECT_TRUE(Showing("StartScreen"));
  }
  std::string Switch(const char* name) { return SpriteOf(std::string(kSettings) + name); }
  // The start screen's name field emptied and typed anew, as a player does.
  void RenameTo(const std::string& name) {
    TapOn(kNameField);
    for (size_t i = Find(kNameField)->GetComponent<InputField>()->GetText().size(); i > 0; --i)
      PressKey(SDL_SCANCODE_BACKSPACE);
    Type(name);
    PressKey(SDL_SCANCODE_RETURN);
  }
};

TEST_F(SettingsAndRelaunch, SwitchesNameLevelAndCoinsSurviveARelaunch) {
  Launch();
  RenameTo("Ola");
  FinishFirstLevel();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return Coins("StartScreen") == "50"; }, 1)) << Coins("StartScreen");

  // Both switches start on; tapping turns each off, and the buttons fall silent.
  OpenSettings();
  EXPECT_EQ(Switch("Button_Music"), "Sprites/MusicOn");
  EXPECT_EQ(Switch("Button_Vibrate"), "Sprites/VibrateOn");
  TapOn(std::string(kSettings) + "Button_Music");
  TapOn(std::string(kSettings) + "Button_Vibrate");
  EXPECT_EQ(Switch("Button_Music"), "Sprites/MusicOff");
  EXPECT_EQ(Switch("Button_Vibrate"), "Sprites/VibrateOff");
  const size_t sounds = SoundsHeard(kButtonSound);
  CloseSettings();
  EXPECT_EQ(SoundsHeard(kButtonSound), sounds) << "a button clicked with the music off";

  // Closed and opened again.
  Launch();
  ASSERT_TRUE(Showing("StartScreen"));
  EXPECT_EQ(TextOf(std::string(kNameField) + "/Text"), "Ola");
  EXPECT_TRUE(WaitFor([&] { return TextOf("Canvas/Screens/StartScreen/LevelLabel") == "Level 02"; }, 1));
  EXPECT_TRUE(WaitFor([&] { return Coins("StartScreen") == "50"; }, 1)) << Coins("StartScreen");
  const size_t silent = SoundsHeard(kButtonSound);
  OpenSettings();
  EXPECT_EQ(SoundsHeard(kButtonSound), silent);
  EXPECT_EQ(Switch("Button_Music"), "Sprites/MusicOff");
  EXPECT_EQ(Switch("Button_Vibrate"), "Sprites/VibrateOff");

  // Music back on: the next tap is heard, and the second level is the one that plays.
  TapOn(std::string(kSettings) + "Button_Music");
  EXPECT_EQ(Switch("Button_Music"), "Sprites/MusicOn");
  const size_t before = SoundsHeard(kButtonSound);
  CloseSettings();
  EXPECT_GT(SoundsHeard(kButtonSound), before);
  PlayFromStartScreen();
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), "Level 02");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Escape (the phone's back) closes what was opened over the start screen, as its close button does.
TEST_F(SettingsAndRelaunch, EscapeClosesTheSettingsAndTheStore) {
  Launch();
  for (const char* screen : {"SettingScreen", "StoreScreen"}) {
    SCOPED_TRACE(screen);
    TapOn(std::string("Canvas/Screens/StartScreen/") +
          (screen == std::string("StoreScreen") ? "Button_Store" : "Button_Setting"));
    ASSERT_TRUE(Showing(screen));
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return !Showing(screen); }, 1)) << "Escape left it open";
    EXPECT_TRUE(Showing("StartScreen"));
  }
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// On a result screen Escape is its Home button: it waits until the buttons show, then goes
// on to the start screen with the next level after a win and the same level after a loss.
TEST_F(SettingsAndRelaunch, EscapeOnAResultScreenGoesOnOnceItsButtonsShow) {
  struct Case {
    int level;
    const char* screen;
    const char* button;
    const char* label;  // the start screen's level afterwards
  };
  for (const Case& c : {Case{1, "LevelCompleteScreen", "Button_Home", "Level 02"},
                        Case{7, "LevelFailedScreen", "Button_Retry", "Level 07"}}) {
    SCOPED_TRACE(c.screen);
    LaunchAtLevel(c.level);
    if (HasFatalFailure()) return;
    PlayFromStartScreen();
    if (HasFatalFailure()) return;
    // Level 1: through the star onto the chest. Level 7: waiting in the shark's lane.
    if (c.level == 1)
      DrawFromSwimmer({{-5, -0.9f, 3.2f}, LevelPoint("Star_1"), LevelPoint("Chest")});
    else
      DrawFromSwimmer({{-5, -0.9f, 3.2f}, {-5, -4, -2}});
    ASSERT_TRUE(WaitFor([&] { return Showing(c.screen); }, 40)) << Story();
    PressKey(SDL_SCANCODE_ESCAPE);
    Frames(3);
    EXPECT_TRUE(Showing(c.screen)) << "Escape left before the buttons showed";
    const std::string button = std::string("Canvas/Screens/") + c.screen + "/" + c.button;
    ASSERT_TRUE(WaitFor([&] { return CanTouch(button); }, 5));
    PressKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return Showing("StartScreen"); }, 1)) << "Escape left the result screen open";
    EXPECT_FALSE(Showing(c.screen));
    EXPECT_TRUE(WaitFor([&] { return TextOf("Canvas/Screens/StartScreen/LevelLabel") == c.label; }, 1))
        << TextOf("Canvas/Screens/StartScreen/LevelLabel");
  }
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(SettingsAndRelaunch, DamagedSettingsAreToldAndTheProgressStays) {
  Launch();
  RenameTo("Ola");
  FinishFirstLevel();
  if (HasFatalFailure()) return;
  Quit();
  const std::string settings = data_.Path() + "/preferences.json";
  const std::string garbage = "{\"PlayerName\": \"Ola\", \x01\x02 torn";
  std::ofstream(settings, std::ios::binary | std::ios::trunc) << garbage;

  Launch();
  ASSERT_TRUE(Showing("StartScreen"));
  const std::string notice = "Canvas/Screens/StartScreen/Notice";
  ASSERT_TRUE(Visible(notice)) << "the name and switches were reset without a word";
  EXPECT_NE(TextOf(notice + "/Panel/Text_Notice").find("settings were damaged"), std::string::npos)
      << TextOf(notice + "/Panel/Text_Notice");
  std::ifstream kept(settings + ".bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
  TapOn(notice + "/Panel/Button_Ok");
  EXPECT_FALSE(Visible(notice));
  // The saved game is not in the settings file: level and coins are still there.
  EXPECT_TRUE(WaitFor([&] { return TextOf("Canvas/Screens/StartScreen/LevelLabel") == "Level 02"; }, 1));
  EXPECT_TRUE(WaitFor([&] { return Coins("StartScreen") == "50"; }, 1)) << Coins("StartScreen");

  Launch();  // told once
  EXPECT_FALSE(Visible(notice));
}

}  // namespace
}  // namespace tp::journey
