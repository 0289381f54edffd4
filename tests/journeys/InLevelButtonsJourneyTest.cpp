// The in-level buttons, tapped at every moment of a level: before drawing, while a finger
// draws, after the path is drawn, and while the swimmer swims.
#include "JourneySupport.h"

namespace tp::journey {
namespace {

constexpr const char* kRestart = "Canvas/Screens/GamePlayScreen/Button_Restart";
constexpr const char* kResetPath = "Canvas/Screens/GamePlayScreen/Button_ResetPath";

class InLevelButtons : public Journey {
 protected:
  void SetUp() override {
    Launch();
    PlayFromStartScreen();
  }
  // The way from the swimmer to the chest on the first level.
  std::vector<Vec3> ToTheChest() { return {{-5, -0.9f, 3.2f}, LevelPoint("Star_1"), LevelPoint("Chest")}; }
  // How far the swimmer goes in that many seconds.
  float Travel(double seconds) {
    const Vec3 from = SwimmerAt();
    Wait(seconds);
    return glm::length(SwimmerAt() - from);
  }
  int LinePoints() {
    GamePlay* g = GamePlay::Instance();
    LineRenderer* line = g ? g->MyLineRenderer.Get() : nullptr;
    return line && line->GetSceneObject().ActiveInHierarchy() ? line->PositionCount() : 0;
  }
  void FinishesAtTheChest() {
    EXPECT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 30)) << Story();
    EXPECT_EQ(heard_.failed, 0) << Story();
  }
};

TEST_F(InLevelButtons, RestartIsNotShownInPathModeWhereItCannotAct) {
  EXPECT_FALSE(Visible(kRestart));
  DrawFromSwimmer(ToTheChest());
  Wait(1);
  EXPECT_FALSE(Visible(kRestart));
}

TEST_F(InLevelButtons, ResetPathBeforeDrawingLeavesTheFirstPathToThePlayer) {
  const Vec3 standing = SwimmerAt();
  TapOn(kResetPath);
  Wait(1);
  EXPECT_EQ(heard_.paths, 0) << "the button's own touch became a path\n" << Story();
  EXPECT_LT(glm::length(SwimmerAt() - standing), 0.01f);
  DrawFromSwimmer(ToTheChest());
  FinishesAtTheChest();
}

TEST_F(InLevelButtons, ResetPathWhileDrawingWipesTheLineSoFar) {
  // One finger draws halfway; another taps the button.
  const std::vector<Vec3> way = ToTheChest();
  Finger(SDL_FINGERDOWN, 1, OnScreen(SwimmerAt()));
  Frames(1);
  const Vec2 from = OnScreen(SwimmerAt()), to = OnScreen(way[0]);
  for (int i = 1; i <= 10; ++i) {
    Finger(SDL_FINGERMOTION, 1, from + (to - from) * (static_cast<float>(i) / 10.0f));
    Frames(1);
  }
  ASSERT_GT(LinePoints(), 3);
  const Vec2 button = PixelOf(kResetPath);
  Finger(SDL_FINGERDOWN, 2, button);
  Frames(1);
  Finger(SDL_FINGERUP, 2, button);
  Frames(2);
  EXPECT_LE(LinePoints(), 1);
  Finger(SDL_FINGERUP, 1, to);
  Frames(2);
}

TEST_F(InLevelButtons, ResetPathWhileSwimmingLeavesTheSwimmerOnItsWay) {
  DrawFromSwimmer(ToTheChest());
  Wait(2.5);  // the jump is over; it swims toward the star
  ASSERT_GT(Travel(0.5), 0.3f);
  TapOn(kResetPath);
  EXPECT_GT(Travel(0.5), 0.3f) << "the swimmer stopped\n" << Story();
  FinishesAtTheChest();
}

TEST_F(InLevelButtons, ResetPathOnceTheSwimmerWaitsThenDrawingGoesOn) {
  // A short first path that stops in the water; then the button; then the rest of the way.
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, {-5, -1.8f, 2.6f}});
  ASSERT_TRUE(WaitFor([&] { return Travel(0.25) < 0.01f; }, 10));
  EXPECT_TRUE(CanTouch(kResetPath));
  TapOn(kResetPath);
  Wait(0.5);
  DrawFromSwimmer({LevelPoint("Star_1"), LevelPoint("Chest")});
  FinishesAtTheChest();
}

// Joystick mode: the restart button is shown once the jump-in is over, and starts over.
class InLevelButtonsJoystick : public Journey {};

TEST_F(InLevelButtonsJoystick, RestartStartsTheLevelOverWithFullBreath) {
  Launch(PlayMode::JoyStick);
  PlayFromStartScreen();
  const Vec3 start = SwimmerAt();
  Tap(OnScreen({-5, -2, 2}));  // jump in
  Key(SDL_SCANCODE_DOWN, true);
  Wait(4);
  Key(SDL_SCANCODE_DOWN, false);
  EXPECT_LT(BreathBar(), 10);
  ASSERT_TRUE(CanTouch(kRestart));
  const int started = heard_.started;
  TapOn(kRestart);
  EXPECT_TRUE(Showing("LoadingScreen"));
  ASSERT_TRUE(WaitFor([&] { return heard_.started > started; }, 10)) << Story();
  EXPECT_TRUE(Showing("GamePlayScreen"));
  EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), "Level 01");
  EXPECT_FLOAT_EQ(BreathBar(), 10);
  EXPECT_LT(glm::length(SwimmerAt() - start), 0.01f);
  EXPECT_EQ(heard_.failed, 0) << Story();
}

}  // namespace
}  // namespace tp::journey
