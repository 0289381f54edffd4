// The start button's level start, the in-level buttons, the name field and the settings.
#include "MainSceneFixture.h"

#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace tp {
namespace {

// Presses the main scene's buttons by path and checks what follows: which screens are active,
// whether the per-level GamePlay fields were reset, what the profile and stored preferences hold,
// and which sounds and analytics calls the platform recorded. SetUp loads the scene, so a test
// begins on the start screen of a fresh profile. A press takes effect inside Click, so checks
// right after it run before a frame has passed; anything timed needs frames stepped first. Tests
// of the in-level buttons go through StartLevel.
class Navigation : public MainSceneFixture {
 protected:
  void SetUp() override { Load(); }
  // Leaves per-level state behind, as an earlier level would.
  void Dirty() {
    // Each value differs from the one the fresh-level test expects, such as Health 3 against 10 or
    // fingerID 3 against -1. A field left at its fresh value here would pass that test even if the
    // start never reset it.
    game->ListOfLinePoints = {Vec3(-5, 1, 1), Vec3(-5, 2, 2)};
    game->fingerID = 3;
    game->MouseDown = true;
    game->isPathSet = true;
    game->isFirstTime = false;
    game->lastPos = Vec3(1, 2, 3);
    game->lineCount = 7;
    game->IsPlayerDive = true;
    game->IsJumpInWaterCompleted = true;
    game->isJumpCompleted = true;
    game->IsPlayerInWater = true;
    game->isCaughtByShark = true;
    game->CaughtByOctopus = true;
    game->IsCaughtbyAnyAnimal = true;
    game->CollectedStar = 2;
    game->Health = 3;
  }
  // Counts over the whole call log of the test, so a reload that sent the event again would give
  // 2.
  size_t StartEvents() const { return Count("analytics.progression start"); }
  // Start pressed, the cover gone and the level in play.
  void StartLevel() {
    Click("Canvas/Screens/StartScreen/Button_Start");
    // Two waits, since the screen appears before play does: the first spans the one-second cover,
    // the second the camera intro, which ends with IsGameStart set.
    RunUntil([&] { return Shown("GamePlayScreen"); }, 2.0);
    RunUntil([&] { return profile->IsGameStart; }, 10.0);
  }
};

TEST_F(Navigation, StartShowsTheCoverForOneSecondThenStartsAFreshLevel) {
  Dirty();
  const size_t sounds = ButtonSounds();
  Click("Canvas/Screens/StartScreen/Button_Start");
  const double t0 = engine.GameTime();
  EXPECT_EQ(ButtonSounds(), sounds + 1);
  EXPECT_FALSE(Shown("StartScreen"));
  EXPECT_TRUE(Shown("LoadingScreen"));
  const double shown = RunUntil([&] { return Shown("GamePlayScreen"); }, 3.0);
  // The clock moves in whole frames, so the cover may end up to one and a half frames off: 0.975
  // to 1.025 s at 60 fps.
  EXPECT_NEAR(shown - t0, 1.0, 1.5 / 60);
  EXPECT_FALSE(Shown("LoadingScreen"));

  auto starts = platform.Calls().With("analytics.progression start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NE(starts[0].find("Level_1"), std::string::npos) << starts[0];
  EXPECT_TRUE(game->ListOfLinePoints.empty());
  EXPECT_EQ(game->fingerID, -1);
  EXPECT_FALSE(game->MouseDown);
  EXPECT_FALSE(game->isPathSet);
  EXPECT_TRUE(game->isFirstTime);
  EXPECT_EQ(game->lastPos, GamePlay::NoPointVector());
  EXPECT_EQ(game->lineCount, 0);
  EXPECT_FALSE(game->IsPlayerDive || game->IsJumpInWaterCompleted || game->isJumpCompleted);
  EXPECT_FALSE(game->IsPlayerInWater || game->isCaughtByShark || game->CaughtByOctopus || game->IsCaughtbyAnyAnimal);
  EXPECT_EQ(game->CollectedStar, 0);
  EXPECT_EQ(game->Health, 10);
  // The camera intro ends the start: the level is in play.
  RunUntil([&] { return profile->IsGameStart; }, 10.0);
  EXPECT_TRUE(profile->IsGameStart);
}

TEST_F(Navigation, StartEventCarriesTheCurrentLevel) {
  // A fresh profile is at level 1, so three advances reach level 4.
  for (int i = 0; i < 3; ++i) profile->UpdateCurrentLevel();
  Click("Canvas/Screens/StartScreen/Button_Start");
  platform.RunSeconds(1.1);
  auto starts = platform.Calls().With("analytics.progression start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_NE(starts[0].find("Level_4"), std::string::npos) << starts[0];
}

// The restart button is shown in joystick mode only.
class NavigationJoyStick : public Navigation {
 protected:
  void SetUp() override {
    // Set before the base SetUp loads the scene, so anything that asks for the mode while waking
    // already gets joystick.
    GamePlay::ModeOverride = PlayMode::JoyStick;
    Navigation::SetUp();
  }
  // The override is static and outlives the fixture: left set, a later test in the same process
  // would load its scene in joystick mode.
  void TearDown() override { GamePlay::ModeOverride.reset(); }
};

TEST_F(NavigationJoyStick, RestartActsOnlyInPlayAfterTheJumpInAndSilently) {
  StartLevel();
  ASSERT_TRUE(profile->IsGameStart);
  struct Case {
    bool playing, jumped, acts;
  };
  // The three flag pairs that must block a restart; the allowed pair, playing and jumped, has its
  // own test below. No frame runs between setting the flags and the press, so the session cannot
  // change them first.
  for (Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, false}}) {
    profile->IsGameStart = c.playing;
    game->isJumpCompleted = c.jumped;
    const size_t sounds = ButtonSounds();
    Click("Canvas/Screens/GamePlayScreen/Button_Restart");
    EXPECT_EQ(ButtonSounds(), sounds) << c.playing << c.jumped;
    EXPECT_TRUE(Shown("GamePlayScreen"));
    EXPECT_FALSE(Shown("LoadingScreen"));
    EXPECT_EQ(profile->IsGameStart, c.playing);
  }
}

TEST_F(NavigationJoyStick, AllowedRestartReloadsWithoutASecondStartEvent) {
  StartLevel();
  ASSERT_EQ(StartEvents(), 1u);
  game->isJumpCompleted = true;  // the joystick jump-in is over
  // A marker well below the fresh 10, so the reload shows as Health going back up.
  game->Health = 4;
  const size_t sounds = ButtonSounds();
  Click("Canvas/Screens/GamePlayScreen/Button_Restart");
  EXPECT_EQ(ButtonSounds(), sounds + 1);
  EXPECT_FALSE(profile->IsGameStart);
  EXPECT_TRUE(Shown("LoadingScreen"));
  // Waits for both conditions, because the game screen being active does not by itself mean that
  // the cover has gone.
  RunUntil([&] { return Shown("GamePlayScreen") && !Shown("LoadingScreen"); }, 3.0);
  platform.RunSeconds(0.5);
  EXPECT_EQ(game->Health, 10);
  EXPECT_EQ(StartEvents(), 1u);
}

TEST_F(Navigation, ResetPathOnlyWhilePlaying) {
  StartLevel();
  // One point to lose: if the refused press cleared the path, the size would drop to 0.
  game->ListOfLinePoints = {Vec3(-5, 0, 0)};
  profile->IsGameStart = false;
  size_t sounds = ButtonSounds();
  Click("Canvas/Screens/GamePlayScreen/Button_ResetPath");
  EXPECT_EQ(ButtonSounds(), sounds);
  EXPECT_EQ(game->ListOfLinePoints.size(), 1u);
  profile->IsGameStart = true;
  Click("Canvas/Screens/GamePlayScreen/Button_ResetPath");
  EXPECT_EQ(ButtonSounds(), sounds + 1);
}

TEST_F(Navigation, NameFieldStoresAnyNameButIgnoresAnEmptyOne) {
  InputField& field = Get<InputField>("Canvas/Screens/StartScreen/NameField");
  // Filled from the profile before the first frame: a name never typed is the placeholder.
  EXPECT_EQ(field.GetText(), "");
  EXPECT_EQ(Get<Text>("Canvas/Screens/StartScreen/NameField/Placeholder").text, "Player");
  struct Case {
    const char* typed;
    const char* expected;
  };
  // The order matters: the empty entry expects Mara, the name kept from the pass before it.
  for (Case c : {Case{"Mara", "Mara"}, Case{"", "Mara"}, Case{"Jo Ann", "Jo Ann"}}) {
    field.OnSelect();  // the player taps the field, types and presses Enter
    field.SetText(c.typed);
    field.EndEdit();
    EXPECT_EQ(profile->PlayerName, c.expected) << c.typed;
    EXPECT_EQ(platform.Prefs().GetString("PlayerName", "none"), c.expected) << c.typed;
    EXPECT_EQ(field.GetText(), c.typed);  // the field keeps what the player left in it
    // Left empty, it shows greyed the name still in use.
    EXPECT_EQ(TextOf("Canvas/Screens/StartScreen/NameField/Placeholder"), c.expected) << c.typed;
  }
}

TEST_F(Navigation, SettingsSwitchesFlipTheirPictureAndTheStoredSetting) {
  Click("Canvas/Screens/StartScreen/Button_Setting");
  ASSERT_TRUE(Shown("SettingScreen"));
  EXPECT_TRUE(Shown("StartScreen"));
  struct Case {
    const char* button;
    const char* key;
    const char* on;
    const char* off;
  };
  // The keys store the off state, so 0 means on. Each pass goes from on to off and back, which
  // leaves both settings on for the reopening check below.
  for (Case c : {Case{"Button_Music", "IsMusicOff", "Sprites/MusicOn", "Sprites/MusicOff"},
                 Case{"Button_Vibrate", "IsVibrateOff", "Sprites/VibrateOn", "Sprites/VibrateOff"}}) {
    const std::string path = std::string("Canvas/Screens/SettingScreen/Panel/") + c.button;
    Image& picture = Get<Image>(path);
    ASSERT_TRUE(picture.sprite);
    EXPECT_EQ(picture.sprite->path, c.on);
    Click(path);
    EXPECT_EQ(picture.sprite->path, c.off);
    EXPECT_EQ(platform.Prefs().GetInt(c.key, 0), 1);
    Click(path);
    EXPECT_EQ(picture.sprite->path, c.on);
    EXPECT_EQ(platform.Prefs().GetInt(c.key, 0), 0);
  }
  // Reopening shows the stored state.
  Click("Canvas/Screens/SettingScreen/Panel/Button_Music");
  // The loop left music on, so the single press above has switched it off before the panel closes.
  Click("Canvas/Screens/SettingScreen/Panel/Button_Close");
  EXPECT_FALSE(Shown("SettingScreen"));
  Click("Canvas/Screens/StartScreen/Button_Setting");
  EXPECT_EQ(Get<Image>("Canvas/Screens/SettingScreen/Panel/Button_Music").sprite->path, "Sprites/MusicOff");
}

TEST_F(Navigation, StoreFromSettingsClosesSettings) {
  Click("Canvas/Screens/StartScreen/Button_Setting");
  Click("Canvas/Screens/SettingScreen/Panel/Button_Store");
  EXPECT_TRUE(Shown("StoreScreen"));
  EXPECT_FALSE(Shown("SettingScreen"));
  // The opaque store covers the start screen, which stays active beneath it.
  EXPECT_TRUE(Shown("StartScreen"));
  Click("Canvas/Screens/StoreScreen/Header/Button_Close");
  EXPECT_FALSE(Shown("StoreScreen"));
  EXPECT_FALSE(Shown("SettingScreen"));
  EXPECT_TRUE(Shown("StartScreen"));
}

}  // namespace
}  // namespace tp

namespace tp {
namespace {

TEST_F(Navigation, JoystickPadShowsOnlyInJoystickModeAndFollowsTheAxes) {
  Screen("GamePlayScreen")->SetActive(true);
  SceneObject* pad = Find("Canvas/Screens/GamePlayScreen/JoyStick/Pad");
  platform.Step();
  EXPECT_FALSE(pad->ActiveSelf());
  game->IsUseJoyStick = true;
  // The knob moves 70 units per full axis: 1 gives 70 and -0.5 gives -35.
  platform.SetAxes(1, -0.5f);
  platform.StepFrames(2);
  EXPECT_TRUE(pad->ActiveSelf());
  EXPECT_EQ(Get<RectTransform>("Canvas/Screens/GamePlayScreen/JoyStick/Pad/Knob").GetAnchoredPosition(), Vec2(70, -35));
  platform.TouchDown(0, {300, 300});  // a finger steers: the backend's stick takes over
  platform.StepFrames(2);
  EXPECT_FALSE(pad->ActiveSelf());
}

}  // namespace
}  // namespace tp
