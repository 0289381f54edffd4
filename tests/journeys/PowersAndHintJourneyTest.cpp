// A power counter tapped on the start screen is spent on the next level and shows there; and
// level 1 shows a new player the way: the cue line and a hand drawing from the swimmer.
#include "JourneySupport.h"
#include "platform/ui/RectTransform.h"
#include "ui/PowerUnlockRule.h"

namespace tp::journey {
namespace {

constexpr const char* kBreathCounter = "Canvas/Screens/StartScreen/Powers/Power_1";
constexpr const char* kCue = "Canvas/Screens/GamePlayScreen/PlayCue/Text";
constexpr const char* kHand = "Canvas/Screens/GamePlayScreen/PlayCue/Hand";

class PowersAndHint : public Journey {
 protected:
  // A returning player at level `n` who holds `breaths` Extra Breath powers, unlocked there.
  void LaunchHoldingExtraBreath(int n, int breaths) {
    LaunchAtLevel(n);
    if (HasFatalFailure()) return;
    if (UserProfile* p = UserProfile::Instance()) p->SetPowerCount(1, breaths);
    PowerUnlockRule::Apply();  // as the level-complete screen of the level before did
    Launch();
  }
  std::string Held() { return TextOf(std::string(kBreathCounter) + "/Count"); }
  Vec2 HandAt() {
    SceneObject* o = Find(kHand);
    auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->GetScreenRect().Center() : Vec2(-1);
  }
};

TEST_F(PowersAndHint, ATappedPowerCounterIsSpentOnTheNextLevel) {
  LaunchHoldingExtraBreath(2, 2);
  ASSERT_TRUE(Showing("StartScreen"));
  EXPECT_TRUE(WaitFor([&] { return Held() == "2"; }, 1)) << Held();

  // Tapped: the level starts with six more seconds of breath, and one is spent (kept at once).
  TapOn(kBreathCounter);
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  EXPECT_FLOAT_EQ(BreathBar(), 16);
  Launch();
  EXPECT_TRUE(WaitFor([&] { return Held() == "1"; }, 1)) << Held();

  // Tapped twice, it is put back: the level starts with the usual breath and nothing is spent.
  TapOn(kBreathCounter);
  TapOn(kBreathCounter);
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  EXPECT_FLOAT_EQ(BreathBar(), 10);
  Launch();
  EXPECT_TRUE(WaitFor([&] { return Held() == "1"; }, 1)) << Held();
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(PowersAndHint, LevelOneShowsTheCueAndAHandDrawingTheFirstPath) {
  Launch();
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return Visible(kHand); }, 2)) << "no hand on level 1";
  EXPECT_TRUE(Visible(kCue));
  EXPECT_EQ(TextOf(kCue), "Draw a path to the chest");
  // The hand moves along the way, from the swimmer toward the chest.
  const Vec2 first = HandAt();
  Wait(0.4);
  EXPECT_GT(glm::length(HandAt() - first), 10.0f) << "the hand stands still";
  EXPECT_LT(glm::length(first - OnScreen(SwimmerAt())), glm::length(first - OnScreen(LevelPoint("Chest"))))
      << "the hand does not start at the swimmer";

  // Drawing takes the hint away.
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, LevelPoint("Star_1"), LevelPoint("Chest")});
  EXPECT_FALSE(Visible(kHand));
  ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 30)) << Story();

  // Level 2 tells what to do in words only.
  ASSERT_TRUE(WaitFor([&] { return CanTouch("Canvas/Screens/LevelCompleteScreen/Button_Next"); }, 5));
  TapOn("Canvas/Screens/LevelCompleteScreen/Button_Next");
  ASSERT_TRUE(WaitFor([&] { return Showing("StartScreen"); }, 1));
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  Frames(30);
  EXPECT_TRUE(Visible(kCue));
  EXPECT_FALSE(Visible(kHand));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace tp::journey
