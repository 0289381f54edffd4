// The level-complete and level-failed screens: award, stars, buttons, leaving.
#include <set>

#include "MainSceneFixture.h"

#include "platform/render/Animator.h"
#include "support/AnimationStatePrint.h"
#include "ui/CoinCollectAnimation.h"
#include "ui/LevelCompleteScreen.h"

namespace tp {
namespace {

// Opens the result screens directly, without playing a level, and checks what opening, waiting and
// leaving do. Complete and Fail swap the game screen for a result screen, and that activation
// itself saves the award and sends the analytics event, so those checks need no frame; stars,
// buttons and flying coins need the clock stepped. Coins are watched in three places that can
// differ for a while: the balance, the saved file and the counter on screen. The tests loop over
// cases in one scene, so state carries over between passes and a screen must be closed before it
// is reopened.
constexpr const char* kComplete = "Canvas/Screens/LevelCompleteScreen";
constexpr const char* kFailed = "Canvas/Screens/LevelFailedScreen";

class ResultScreens : public MainSceneFixture {
 protected:
  void SetUp() override { Load(); }
  // What GamePlay.LevelComplete / LevelFail do to the screens.
  void Complete() {
    screens->GamePlayScreen->SetActive(false);
    screens->LevelCompleteScreen->SetActive(true);
  }
  void Fail() {
    screens->GamePlayScreen->SetActive(false);
    screens->LevelFailedScreen->SetActive(true);
  }
  bool StarPart(int slot, const char* part) const {
    return Find(std::string(kComplete) + "/StarParent/Star_" + std::to_string(slot) + "/" + part)->ActiveSelf();
  }
  // Steps until the payout is over, recording each change of the coins the counter shows.
  std::vector<int> ShownSteps(double seconds) {
    // Seeded with the value on show, so the list is one longer than the number of changes: six
    // coins landing one by one give seven entries. Two landing in the same frame would merge into
    // one entry.
    std::vector<int> steps{ShownCoins()};
    const double end = engine.GameTime() + seconds;
    while (engine.GameTime() < end) {
      platform.Step();
      if (ShownCoins() != steps.back()) steps.push_back(ShownCoins());
    }
    return steps;
  }
  int ShownCoins() const { return std::stoi(TextOf(std::string(kComplete) + "/CoinCounter/Text_Coins")); }
  // The coins and level in the saved user file, read back as the next start-up reads them.
  std::pair<int, int> Saved() const {
    auto doc = UserProfile::ParseXML("UserData.xml", true, false);
    EXPECT_TRUE(doc && doc.Value());
    // -1 cannot be mistaken for a real balance or level. A plain return is used because gtest's
    // fatal ASSERT macros need a function returning void.
    if (!doc || !doc.Value()) return {-1, -1};
    pugi::xml_node root = doc.Value()->document_element();
    return {root.child("CoinValue").attribute("value").as_int(-1),
            root.child("UserLevel").attribute("value").as_int(-1)};
  }
  int FlyingCoins() const {
    SceneObject* fly = Find("Canvas/CoinFly");
    int n = 0;
    for (int i = 0; i < fly->ChildCount(); ++i)
      if (fly->GetChild(i)->ActiveSelf() && !fly->GetChild(i)->IsDestroyPending()) ++n;
    return n;
  }
};

TEST_F(ResultScreens, AwardFollowsTheTemplateIsSavedAtOnceAndLandsCoinByCoin) {
  struct Case {
    int templateNumber;
    const char* shown;
    int coins;
  };
  // Each coin is worth 25: template 3 pays 6 * 25 = 150, template 7 pays 250 and template 1 pays
  // 50.
  for (Case c : {Case{3, "+150", 6}, Case{7, "+250", 10}, Case{1, "+50", 2}}) {
    SCOPED_TRACE(c.templateNumber);
    profile->ActualLevelToLoad = c.templateNumber;
    const int before = UserProfile::CoinBalance();
    const int level = UserProfile::UserCurrentLevel();
    platform.Step();
    const int shownBefore = ShownCoins();
    Complete();
    EXPECT_EQ(TextOf(std::string(kComplete) + "/Award/Text_CoinCount"), c.shown);
    // Kept before a coin flies: the file and the balance hold the award and the next level.
    EXPECT_EQ(Saved(), std::make_pair(before + 25 * c.coins, level + 1));
    EXPECT_EQ(UserProfile::CoinBalance(), before + 25 * c.coins);
    platform.Step();                       // the payout starts a frame later
    EXPECT_EQ(ShownCoins(), shownBefore);  // the counter waits for the coins
    // Six coins give 20 frames: the last leaves 15 frames after the first, and none has landed
    // yet, so all six are in the air at once.
    platform.StepFrames(3 * c.coins + 2);  // 0.04 s apart: every third frame at 60 fps
    EXPECT_EQ(FlyingCoins(), c.coins);
    std::vector<int> steps = ShownSteps(2.0);
    ASSERT_EQ(static_cast<int>(steps.size()), c.coins + 1);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], 25);
    EXPECT_EQ(ShownCoins(), before + 25 * c.coins);
    EXPECT_EQ(FlyingCoins(), 0);
    // Landing coins pay nothing more.
    EXPECT_EQ(UserProfile::CoinBalance(), before + 25 * c.coins);
    EXPECT_EQ(Saved(), std::make_pair(before + 25 * c.coins, level + 1));
    screens->LevelCompleteScreen->SetActive(false);
    EXPECT_EQ(Saved(), std::make_pair(before + 25 * c.coins, level + 1));
  }
}

TEST_F(ResultScreens, AwardIsNeverLostWhenTheScreenIsLeftEarly) {
  // Left in the same frame (before any coin leaves) and left while coins are in flight.
  for (int framesBeforeLeaving : {0, 3, 20}) {
    SCOPED_TRACE(framesBeforeLeaving);
    profile->ActualLevelToLoad = 3;
    const int before = UserProfile::CoinBalance();
    const int level = UserProfile::UserCurrentLevel();
    Complete();
    platform.StepFrames(framesBeforeLeaving);
    Click(std::string(kComplete) + "/Button_Home");  // home is pressable once shown; here by hand
    screens->LevelCompleteScreen->SetActive(false);
    // The start screen shows the full award at once, without waiting for the coins still out.
    EXPECT_EQ(TextOf("Canvas/Screens/StartScreen/CoinCounter/Text_Coins"), std::to_string(before + 150));
    // Long enough for a leftover coin to land, which must not show up as a second payment.
    platform.RunSeconds(2.0);
    EXPECT_EQ(UserProfile::CoinBalance(), before + 150);
    EXPECT_EQ(Saved(), std::make_pair(before + 150, level + 1));
    EXPECT_EQ(TextOf("Canvas/Screens/StartScreen/CoinCounter/Text_Coins"), std::to_string(before + 150));
  }
  // Hiding the coin layer itself mid-payout shows the rest too, and pays nothing more.
  profile->ActualLevelToLoad = 5;
  const int before = UserProfile::CoinBalance();
  Complete();
  // Template 5 pays ten coins; at one every third frame, four frames leave most of them
  // unlaunched, so hiding the layer has to settle those too.
  platform.StepFrames(4);
  Find("Canvas/CoinFly")->SetActive(false);
  EXPECT_EQ(UserProfile::CoinBalance(), before + 250);
  EXPECT_EQ(UserProfile::ShownCoinBalance(), before + 250);
  EXPECT_EQ(CoinCollectAnimation::Instance()->UnlaunchedCoins(), 0);
  screens->LevelCompleteScreen->SetActive(false);
  EXPECT_EQ(UserProfile::CoinBalance(), before + 250);
}

TEST_F(ResultScreens, StarsLightParticleThenImageAndNeverMoreThanTheSlots) {
  struct Case {
    int collected;
    int lit;
  };
  // Five collected still light three, as the screen has three star slots.
  for (Case c : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{5, 3}}) {
    SCOPED_TRACE(c.collected);
    game->CollectedStar = c.collected;
    Complete();
    // Stars lit in the pass before must be dark again on reopening, before a frame runs.
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(StarPart(s, "Particle") || StarPart(s, "Image"));
    platform.Step();  // the routine waits a frame
    const double t0 = engine.GameTime();
    for (int s = 0; s < c.lit; ++s) {
      const double particle = RunUntil([&] { return StarPart(s, "Particle"); }, 2.0);
      EXPECT_FALSE(StarPart(s, "Image"));
      const double image = RunUntil([&] { return StarPart(s, "Image"); }, 2.0);
      // Star s starts at 0.5 * s and its image follows 0.2 s later: particles at 0, 0.5 and 1.0 s,
      // images at 0.2, 0.7 and 1.2 s. The margins allow for whole-frame steps of about 0.017 s.
      EXPECT_NEAR(particle - t0, 0.5 * s, 0.04);
      EXPECT_NEAR(image - particle, 0.2, 0.02);
    }
    // Runs well past the time the last slot would light, so a slot still dark stays dark.
    platform.RunSeconds(2.0);
    for (int s = c.lit; s < 3; ++s) EXPECT_FALSE(StarPart(s, "Particle") || StarPart(s, "Image")) << s;
    screens->LevelCompleteScreen->SetActive(false);
  }
  EXPECT_TRUE(errors.empty() || errors.back().find("Star") == std::string::npos);
}

TEST_F(ResultScreens, ButtonsAppearAfterTheirPauses) {
  struct Case {
    const char* screen;
    const char* button;
    double after;
  };
  for (Case c :
       {Case{kComplete, "Button_Next", 3.0}, Case{kComplete, "Button_Home", 3.0}, Case{kFailed, "Button_Retry", 1.0}}) {
    SCOPED_TRACE(c.button);
    const bool complete = std::string(c.screen) == kComplete;
    complete ? Complete() : Fail();
    SceneObject* button = Find(std::string(c.screen) + "/" + c.button);
    const double t0 = engine.GameTime();
    EXPECT_FALSE(button->ActiveSelf());
    const double shown = RunUntil([&] { return button->ActiveSelf(); }, 5.0);
    EXPECT_NEAR(shown - t0, c.after, 1.5 / 60);
    (complete ? screens->LevelCompleteScreen : screens->LevelFailedScreen)->SetActive(false);
    // Home has the same 3 s pause as Next, so it may be up by the end of the Next pass; hiding it
    // by hand lets its own pass start with it inactive.
    if (complete) Find(std::string(kComplete) + "/Button_Home")->SetActive(false);
  }
}

TEST_F(ResultScreens, AnimatorIndexStaysInEachScreensRange) {
  struct Case {
    bool complete;
    ResultAnimation lo, hi;
  };
  for (Case c : {Case{true, ResultAnimation::Victory_1, ResultAnimation::Victory_4},
                 Case{false, ResultAnimation::Defeat_1, ResultAnimation::Defeat_3}}) {
    Animator& character =
        Get<Animator>(c.complete ? "CompleteStage/Characters/Character_1" : "FailedStage/Characters/Character_1");
    std::set<ResultAnimation> seen;
    for (int i = 0; i < 24; ++i) {
      c.complete ? Complete() : Fail();
      seen.insert(static_cast<ResultAnimation>(character.GetInteger("AnimatorIndex")));
      (c.complete ? screens->LevelCompleteScreen : screens->LevelFailedScreen)->SetActive(false);
    }
    EXPECT_EQ(*seen.begin(), c.lo);
    EXPECT_EQ(*seen.rbegin(), c.hi);
    // With both ends matched, a full count means that every index between them came up within the
    // 24 openings.
    EXPECT_EQ(static_cast<int>(seen.size()), static_cast<int>(c.hi) - static_cast<int>(c.lo) + 1);
  }
}

TEST_F(ResultScreens, NextAndHomeBothAdvanceTheLevelAndSendOneCompleteEvent) {
  for (const char* button : {"Button_Next", "Button_Home"}) {
    SCOPED_TRACE(button);
    const int level = UserProfile::UserCurrentLevel();
    const size_t events = Count("analytics.progression complete");
    Complete();
    // The event belongs to opening the screen, so it is counted before a button is pressed.
    EXPECT_EQ(Count("analytics.progression complete"), events + 1);
    RunUntil([&] { return Find(std::string(kComplete) + "/" + button)->ActiveSelf(); }, 4.0);
    const size_t sounds = ButtonSounds();
    Click(std::string(kComplete) + "/" + button);
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    // The level already advanced when the screen opened; the button must not add a second step.
    EXPECT_EQ(UserProfile::UserCurrentLevel(), level + 1);
    EXPECT_FALSE(Shown("LevelCompleteScreen"));
    EXPECT_TRUE(Shown("StartScreen"));
    // The literal 0 holds for single-digit levels; the two passes end at 2 and 3.
    EXPECT_EQ(TextOf("Canvas/Screens/StartScreen/LevelLabel"), "Level 0" + std::to_string(level + 1));
  }
}

TEST_F(ResultScreens, RetryAndHomeAfterAFailureKeepTheLevel) {
  for (const char* button : {"Button_Retry", "Button_Home"}) {
    SCOPED_TRACE(button);
    const int level = UserProfile::UserCurrentLevel();
    const int coins = UserProfile::CoinBalance();
    Fail();
    // The log runs across both passes, so the expected total depends on the order: Retry first,
    // then Home.
    EXPECT_EQ(Count("analytics.progression fail"), button == std::string("Button_Retry") ? 1u : 2u);
    // Past the one-second pause after which Retry appears.
    platform.RunSeconds(1.1);
    Click(std::string(kFailed) + "/" + button);
    EXPECT_EQ(UserProfile::UserCurrentLevel(), level);
    EXPECT_EQ(UserProfile::CoinBalance(), coins);  // a failure awards nothing
    EXPECT_FALSE(Shown("LevelFailedScreen"));
    EXPECT_TRUE(Shown("StartScreen"));
  }
}

}  // namespace
}  // namespace tp
