// What the in-level and failed screens show on the shipped scene, played through touches.
#include "ShippedPlayFixture.h"
#include "platform/ui/UiEvents.h"
#include "ui/LevelFailedScreen.h"
#include "ui/PlayCue.h"

namespace tp {
namespace {

class ShippedScreens : public ShippedPlay {
 protected:
  Vec2 PixelOfButton(const std::string& path) const { return Get<RectTransform>(path).GetScreenRect().Center(); }
  bool StarShown(int i, const char* part) const {
    return Find("Canvas/Screens/GamePlayScreen/Slider_Star/StarParent/Star_" + std::to_string(i) + "/" + part)
        ->ActiveSelf();
  }
};

TEST_F(ShippedScreens, NextLevelStartsWithDarkStarsAndItsOwnNumber) {
  Play(1);
  Draw({AtSwimmer(), Vec3(-5, -0.9f, 3.2f), Vec3(-5, -2.3f, 1.7f), Vec3(-5, -3.6f, 0.2f)});
  RunUntil([&] { return Shown("LevelCompleteScreen"); }, 30.0);
  ASSERT_TRUE(Shown("LevelCompleteScreen"));
  ASSERT_TRUE(StarShown(1, "Image") && StarShown(1, "Particle")) << "the level's stars were not lit";

  RunUntil([&] { return Find("Canvas/Screens/LevelCompleteScreen/Button_Next")->ActiveSelf(); }, 5.0);
  Tap(PixelOfButton("Canvas/Screens/LevelCompleteScreen/Button_Next"));
  RunUntil([&] { return Shown("StartScreen"); }, 3.0);
  ASSERT_TRUE(Shown("StartScreen"));
  Tap(PixelOfButton("Canvas/Screens/StartScreen/Button_Start"));
  RunUntil([&] { return Shown("GamePlayScreen"); }, 3.0);
  ASSERT_TRUE(Shown("GamePlayScreen"));
  // The first frame the in-level screen shows, as the cover goes.
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), "Level 02");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(StarShown(i, "Image")) << "star " << i;
    EXPECT_FALSE(StarShown(i, "Particle")) << "star " << i;
  }
}

TEST_F(ShippedScreens, EditingTheNameHidesThePlaceholderUnderTheCaret) {
  Load();
  const std::string field = "Canvas/Screens/StartScreen/NameField";
  Tap(PixelOfButton(field));
  ASSERT_TRUE(Get<InputField>(field).IsFocused());
  UiEvents::Backspace(40);
  platform.Step();
  ASSERT_EQ(Get<InputField>(field).GetText(), "");
  EXPECT_FALSE(Find(field + "/Placeholder")->ActiveSelf()) << "the caret is drawn over the placeholder";
  UiEvents::TextInput("Mia");
  platform.Step();
  UiEvents::Backspace(3);
  platform.Step();
  EXPECT_FALSE(Find(field + "/Placeholder")->ActiveSelf());
  // Editing over (an empty name is not kept): the empty field shows its placeholder again.
  Get<InputField>(field).EndEdit();
  EXPECT_TRUE(Find(field + "/Placeholder")->ActiveSelf());
}

// A level started from the start button, half a second after the cover went (its intro, if
// it has one, still running).
class ShippedIntro : public ShippedScreens {
 protected:
  void StartIntro(int level) {
    Load();
    for (int i = 1; i < level; ++i) profile->UpdateCurrentLevel();
    platform.RunSeconds(0.2);
    Tap(PixelOfButton("Canvas/Screens/StartScreen/Button_Start"));
    RunUntil([&] { return Shown("GamePlayScreen"); }, 3.0);
    platform.RunSeconds(0.5);
    ASSERT_EQ(profile->IsGameStart, !game->CurrentCameraEntry()->ShouldAnimate);
  }
  std::string Cue() const {
    SceneObject* text = Find("Canvas/Screens/GamePlayScreen/PlayCue/Text");
    return text->ActiveInHierarchy() ? text->GetComponent<Text>()->text : "";
  }
  bool HandShown() const { return Find("Canvas/Screens/GamePlayScreen/PlayCue/Hand")->ActiveInHierarchy(); }
};

TEST_F(ShippedIntro, ATapEndsTheIntroAndDrawsNothing) {
  StartIntro(5);
  EXPECT_EQ(Cue(), PlayCue::kSkipIntroText);
  const Vec3 start = game->CurrentCameraEntry()->StartPos;
  platform.TouchDown(0, PixelOf(Vec3(-5, -3, 0)));
  platform.Step();
  EXPECT_TRUE(profile->IsGameStart) << "the intro went on after the tap";
  EXPECT_EQ(game->MainCamera_GamePlay->GetTransform().Position(), start);
  platform.TouchMove(0, PixelOf(Vec3(-5, -4, 0)));
  platform.Step();
  platform.TouchUp(0);
  platform.Step();
  EXPECT_TRUE(game->isFirstTime) << "the skipping tap was handed over as a path";
  EXPECT_EQ(Cue(), PlayCue::kFirstPathText);
}

TEST_F(ShippedIntro, FirstLevelShowsAHandDrawingFromTheSwimmerTowardTheChest) {
  StartIntro(1);
  RunUntil([&] { return profile->IsGameStart; }, 3.0);
  platform.Step();
  EXPECT_EQ(Cue(), PlayCue::kFirstPathText);
  ASSERT_TRUE(HandShown());
  RectTransform& hand = Get<RectTransform>("Canvas/Screens/GamePlayScreen/PlayCue/Hand");
  const Vec2 swimmer = PixelOf(Swimmer().Position());
  const Vec2 chest = PixelOf(LevelChild("Chest")->GetTransform().Position());
  // The fingertip (the pivot) starts at the swimmer and moves toward the chest.
  auto tip = [&] {
    const ScreenRect r = hand.GetScreenRect();
    return r.min + (r.max - r.min) * hand.pivot;
  };
  float nearest = 1e9f;
  for (int i = 0; i < 120; ++i) {
    nearest = std::min(nearest, glm::distance(tip(), swimmer));
    platform.Step();
  }
  EXPECT_LT(nearest, 30.0f);
  const float start = glm::distance(tip(), chest);
  platform.RunSeconds(0.4);
  EXPECT_LT(glm::distance(tip(), chest), start);

  // Drawing starts: the cue goes.
  platform.TouchDown(0, PixelOf(AtSwimmer()));
  platform.Step();
  platform.Step();
  EXPECT_EQ(Cue(), "");
  EXPECT_FALSE(HandShown());
}

TEST_F(ShippedIntro, LaterLevelsSayDrawWithoutTheHand) {
  StartIntro(2);
  RunUntil([&] { return profile->IsGameStart; }, 10.0);
  platform.Step();
  EXPECT_EQ(Cue(), PlayCue::kFirstPathText);
  EXPECT_FALSE(HandShown());
}

// Where drawing starts, on any phone shape: the swimmer and the chest stand well inside the
// picture, not at a cropped edge of a tall, narrow screen.
class ShippedFraming : public ShippedIntro, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedFraming, TheSwimmerAndTheChestAreInSightOnEveryPhoneShape) {
  const struct { int width, height; } kScreens[] = {{540, 960}, {390, 844}, {360, 800}, {1080, 2400}, {1280, 720}};
  StartIntro(GetParam());
  RunUntil([&] { return profile->IsGameStart; }, 10.0);
  const Vec3 swimmer = Swimmer().Position(), chest = LevelChild("Chest")->GetTransform().Position();
  for (const auto& s : kScreens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    engine.GetDevices().screen = {s.width, s.height};
    for (const Vec3& at : {swimmer, chest}) {
      const Vec2 p = PixelOf(at);
      EXPECT_GT(p.x, 0.05f * static_cast<float>(s.width));
      EXPECT_LT(p.x, 0.95f * static_cast<float>(s.width));
      EXPECT_GT(p.y, 0.05f * static_cast<float>(s.height));
      EXPECT_LT(p.y, 0.95f * static_cast<float>(s.height));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedFraming, ::testing::Range(1, 31),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

class ShippedJoyStickIntro : public ShippedIntro {
 protected:
  ~ShippedJoyStickIntro() override { GamePlay::ModeOverride.reset(); }
};

TEST_F(ShippedJoyStickIntro, SaysTapToJumpInThenToSteerUntilTheStickMoves) {
  GamePlay::ModeOverride = PlayMode::JoyStick;
  StartIntro(1);
  RunUntil([&] { return profile->IsGameStart; }, 3.0);
  platform.Step();
  EXPECT_EQ(Cue(), PlayCue::kJumpInText);
  EXPECT_FALSE(HandShown());
  // Breath waits for the player: nothing drains before the jump-in.
  platform.RunSeconds(3.0);
  EXPECT_EQ(game->Health, 10);
  Tap(PixelOf(Vec3(-5, -3, 0)));
  platform.Step();
  EXPECT_TRUE(game->IsJumpInWaterCompleted);
  // In the water, the cue says to steer until the stick moves.
  platform.RunSeconds(1.0);
  EXPECT_EQ(Cue(), PlayCue::kSteerText);
  platform.SetAxes(-1, 0);
  platform.RunSeconds(0.2);
  platform.SetAxes(0, 0);
  platform.Step();
  EXPECT_EQ(Cue(), "");
}

struct FailCase {
  const char* cause;
  int level;
  std::vector<Vec3> path;  // after the swimmer's own position
  int breathWhenCaught;    // breath left once a creature has the swimmer; 0: leave it
  const char* hint;
  const char* throughLaneOf = nullptr;  // then through this creature's lane
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.cause << " on level " << c.level; }

class ShippedFailures : public ShippedScreens, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ShippedFailures, FailedScreenNamesWhatEndedTheSwim) {
  const FailCase& c = GetParam();
  Play(c.level);
  std::vector<Vec3> path = {AtSwimmer()};
  path.insert(path.end(), c.path.begin(), c.path.end());
  if (c.throughLaneOf)
    for (const Vec3& p : ThroughTheLane(c.throughLaneOf)) path.push_back(p);
  Draw(path);
  if (c.breathWhenCaught > 0) {
    RunUntil([&] { return game->IsCaughtbyAnyAnimal; }, 25.0);
    ASSERT_TRUE(game->IsCaughtbyAnyAnimal);
    if (c.throughLaneOf) {
      ASSERT_EQ(game->CaptureAnimal->GetSceneObject().Name(), c.throughLaneOf);
    }
    game->Health = c.breathWhenCaught;
  }
  RunUntil([&] { return Shown("LevelFailedScreen") || Shown("LevelCompleteScreen"); }, 40.0);
  ASSERT_TRUE(Shown("LevelFailedScreen"));
  EXPECT_EQ(TextOf("Canvas/Screens/LevelFailedScreen/Hint"), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ShippedFailures,
    ::testing::Values(
        // A dive that stays down, far from the chest and any bubble.
        FailCase{"Breath", 1, {{-5, -1.0f, 3.4f}, {-5, -3.0f, 3.4f}}, 0, LevelFailedScreen::kOutOfBreathText},
        // Along the shark's lane.
        FailCase{
            "Shark", 7, {{-5, -2.0f, 0.5f}, {-5, -4.0f, 0.5f}, {-5, -4.0f, -4.0f}}, 0, LevelFailedScreen::kSharkText},
        // Into the octopus's lane with little breath left.
        FailCase{"Octopus", 6, {}, 1, LevelFailedScreen::kOctopusText, "Octopus_1"}),
    [](const ::testing::TestParamInfo<FailCase>& param) { return std::string(param.param.cause); });

}  // namespace
}  // namespace tp
