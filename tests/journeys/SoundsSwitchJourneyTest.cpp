// The settings' sound-effects switch: it silences the effects and leaves the music playing, and
// it is kept over a relaunch; the music switch still silences both.
#include "JourneySupport.h"
#include "platform/device/AudioSource.h"

namespace tp::journey {
namespace {

constexpr const char* kSettings = "Canvas/Screens/SettingScreen/Panel/";
constexpr const char* kButtonSound = "audio.oneshot Sounds/ButtonPress";

class SoundsSwitch : public Journey {
 protected:
  std::string Switch(const char* name) { return SpriteOf(std::string(kSettings) + name); }
  void TapSwitch(const char* name) { TapOn(std::string(kSettings) + name); }
  // The background music is heard: its player is on.
  bool MusicPlays() {
    SceneObject* o = Find("Managers/AudioManager/Music");
    auto* music = o ? o->GetComponent<AudioSource>() : nullptr;
    return music && music->IsActiveAndEnabled();
  }
  // Button clicks heard while tapping Close on the settings and opening them again.
  size_t ClicksOverACloseAndReopen() {
    const size_t before = SoundsHeard(kButtonSound);
    TapSwitch("Button_Close");
    EXPECT_TRUE(Showing("StartScreen"));
    TapOn("Canvas/Screens/StartScreen/Button_Setting");
    EXPECT_TRUE(Showing("SettingScreen"));
    return SoundsHeard(kButtonSound) - before;
  }
};

TEST_F(SoundsSwitch, EffectsGoQuietWhileTheMusicPlaysAndTheChoiceIsKept) {
  Launch();
  TapOn("Canvas/Screens/StartScreen/Button_Setting");
  ASSERT_TRUE(Showing("SettingScreen"));
  EXPECT_EQ(Switch("Button_Sound"), "Sprites/SoundOn");
  EXPECT_EQ(TextOf(std::string(kSettings) + "SoundLabel"), "Sounds");
  EXPECT_EQ(ClicksOverACloseAndReopen(), 2u);

  TapSwitch("Button_Sound");
  EXPECT_EQ(Switch("Button_Sound"), "Sprites/SoundOff");
  EXPECT_EQ(Switch("Button_Music"), "Sprites/MusicOn");
  EXPECT_EQ(ClicksOverACloseAndReopen(), 0u) << "a click heard with the sounds off";
  EXPECT_TRUE(MusicPlays());

  // Kept over a relaunch.
  Launch();
  EXPECT_TRUE(MusicPlays());
  TapOn("Canvas/Screens/StartScreen/Button_Setting");
  ASSERT_TRUE(Showing("SettingScreen"));
  EXPECT_EQ(Switch("Button_Sound"), "Sprites/SoundOff");
  EXPECT_EQ(Switch("Button_Music"), "Sprites/MusicOn");
  EXPECT_EQ(ClicksOverACloseAndReopen(), 0u);

  // Back on, the click that turns them on is heard, and so are the next ones.
  const size_t before = SoundsHeard(kButtonSound);
  TapSwitch("Button_Sound");
  EXPECT_EQ(SoundsHeard(kButtonSound), before + 1);
  EXPECT_EQ(Switch("Button_Sound"), "Sprites/SoundOn");
  EXPECT_EQ(ClicksOverACloseAndReopen(), 2u);

  // Music off still means music and effects off, whatever the sounds switch says.
  TapSwitch("Button_Music");
  EXPECT_FALSE(MusicPlays());
  EXPECT_EQ(Switch("Button_Sound"), "Sprites/SoundOn");
  EXPECT_EQ(ClicksOverACloseAndReopen(), 0u);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace tp::journey
