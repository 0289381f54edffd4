// The settings switches, and a quit and relaunch that keeps what the player made.
#include "JourneySupport.h"

namespace tp::journey {
namespace {

constexpr const char* kSettings = "Canvas/Screens/SettingScreen/Panel/";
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
};

TEST_F(SettingsAndRelaunch, SwitchesNameLevelAndCoinsSurviveARelaunch) {
  Launch();
  const std::string field = "Canvas/Screens/StartScreen/NameField";
  TapOn(field);
  for (size_t i = Find(field)->GetComponent<InputField>()->GetText().size(); i > 0; --i)
    PressKey(SDL_SCANCODE_BACKSPACE);
  Type("Ola");
  PressKey(SDL_SCANCODE_RETURN);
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
  EXPECT_EQ(TextOf(field + "/Text"), "Ola");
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

}  // namespace
}  // namespace tp::journey
