// Breath, bubbles, the star bar and the finish.
#include <glm/geometric.hpp>

#include "GamePlayTestAccess.h"
#include "HazardsWorld.h"

namespace tp {
namespace {

class BreathTest : public HazardsWorld {
 protected:
  void SetUp() override {
    Load(PlayMode::Path);
    Play();
  }
  void Dive() { game->OnTriggerExitOfPlayerFromSurface(); }
  SceneObject* Flash() const { return SceneFind("Hud/Fade"); }
};

TEST_F(BreathTest, DivingAtFullBreathFailsAboutTenSecondsLater) {
  ASSERT_EQ(game->Health, 10);
  const double t0 = engine.GameTime();
  Dive();
  EXPECT_TRUE(game->IsPlayerInWater);
  EXPECT_TRUE(game->Particle_Bubble->ActiveSelf());
  platform.Step();
  EXPECT_EQ(game->Health, 9);  // first tick one frame after the dive
  const double flash = RunUntil([&] { return Flash()->ActiveSelf(); }, 12.0);
  EXPECT_NEAR(flash - t0, 7.95, 0.1);  // after the bar shows 2
  const double zero = RunUntil([&] { return game->Health == 0; }, 5.0);
  EXPECT_NEAR(zero - t0, 9.0, 0.05);
  EXPECT_FALSE(ScreenActive("LevelFailed"));
  const double failed = RunUntil([&] { return ScreenActive("LevelFailed"); }, 3.0);
  EXPECT_NEAR(failed - t0, 9.95, 0.1);
  EXPECT_FALSE(profile->IsGameStart);
  EXPECT_FLOAT_EQ(Bar("Slider_Health").GetValue(), 0.0f);
  platform.RunSeconds(3.0);
  EXPECT_EQ(game->Health, 0);
  EXPECT_EQ(Count("audio.oneshot Sounds/LevelFail"), 1u);
}

TEST_F(BreathTest, SurfacingAfterThreeTicksRefillsToFullAndStops) {
  Dive();
  RunUntil([&] { return game->Health == 7; }, 4.0);
  Dive();  // the head comes up: the same routine now counts up
  EXPECT_FALSE(game->IsPlayerInWater);
  EXPECT_FALSE(game->Particle_Bubble->ActiveSelf());
  const double full = RunUntil([&] { return game->Health == 10; }, 5.0);
  platform.RunSeconds(3.0);
  EXPECT_EQ(game->Health, 10);
  EXPECT_FLOAT_EQ(Bar("Slider_Health").GetValue(), 10.0f);
  // The refill ended, so the next dive starts a fresh routine at once.
  Dive();
  const double t = engine.GameTime();
  platform.Step();
  EXPECT_EQ(game->Health, 9);
  EXPECT_GT(t, full);
}

TEST_F(BreathTest, BubbleSphereCountsUpAndLeavingItDrainsAgain) {
  Transform& bubble = Find("BubbleSphere")->GetTransform();
  Dive();
  RunUntil([&] { return game->Health == 8; }, 3.0);
  game->OnTriggerStayBubbleSphere(&bubble);
  EXPECT_TRUE(bubble.GetChild(0)->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(game->Particle_Bubble->ActiveSelf());
  RunUntil([&] { return game->Health == 10; }, 3.0);
  EXPECT_EQ(game->Health, 10);
  game->OnTriggerExitBubbleSphere(&bubble);
  EXPECT_FALSE(bubble.GetChild(0)->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(game->IsPlayerInWater);
  platform.StepFrames(2);
  EXPECT_EQ(game->Health, 9);
}

TEST_F(BreathTest, BrushingABubbleBetweenTicksGivesAGulpOfAir) {
  Transform& bubble = Find("BubbleSphere")->GetTransform();
  Dive();
  RunUntil([&] { return game->Health == 8; }, 3.0);
  platform.RunSeconds(0.1);
  // In and out within a third of a second, well before the next tick would have come.
  game->OnTriggerStayBubbleSphere(&bubble);
  platform.StepFrames(2);
  EXPECT_EQ(game->Health, 9);
  platform.RunSeconds(0.2);
  game->OnTriggerExitBubbleSphere(&bubble);
  EXPECT_TRUE(game->IsPlayerInWater);
  EXPECT_EQ(game->Health, 9);
  // One routine drains on from there, a second after the gulp.
  platform.RunSeconds(0.85);
  EXPECT_EQ(game->Health, 8);
  platform.RunSeconds(1.0);
  EXPECT_EQ(game->Health, 7);
}

TEST_F(BreathTest, BreathNeverLeavesZeroToTotalHealth) {
  struct Case {
    int totalHealth, health;
    bool underWaterAfter;
  };
  for (Case c : {Case{8, 10, false}, Case{10, 0, true}}) {
    SCOPED_TRACE(c.health);
    engine.DestroyAllImmediate();
    Load(PlayMode::Path);
    Play();
    game->TotalHealth = c.totalHealth;
    game->Health = c.health;
    game->IsPlayerInWater = !c.underWaterAfter;
    Dive();
    platform.RunSeconds(3.0);
    EXPECT_EQ(game->Health, c.health);
    EXPECT_FALSE(ScreenActive("LevelFailed"));
    // The routine ended: a new one starts and ticks the other way.
    game->TotalHealth = 10;
    game->Health = 5;
    Dive();
    platform.Step();
    EXPECT_EQ(game->Health, c.underWaterAfter ? 6 : 4);
  }
}

TEST_F(BreathTest, BreathOutJustBeforeTheTreasureFailsNothing) {
  game->Health = 1;
  Dive();
  platform.Step();
  ASSERT_EQ(game->Health, 0);
  platform.RunSeconds(0.5);
  game->GotTreasure();
  platform.RunSeconds(1.5);
  EXPECT_FALSE(ScreenActive("LevelFailed"));
  EXPECT_EQ(Count("audio.oneshot Sounds/LevelFail"), 0u);
}

TEST_F(BreathTest, InLevelScreenShowsFullBreathAtOnce) {
  Bar("Slider_Health").SetValue(3);
  game->Health = 3;
  game->SetHealthOnStart();
  EXPECT_FLOAT_EQ(Bar("Slider_Health").GetValue(), 10.0f);
  EXPECT_EQ(game->Health, 3);
}

TEST_F(BreathTest, SplashShowsOneSecondAfterTheJumpInLowerAndLarger) {
  SceneObject* splash = Find("WaterSplash");
  const Vec3 placed = splash->GetTransform().Position();
  const double t0 = engine.GameTime();
  GamePlayTestAccess::StartSplash(*game);
  const double shown = RunUntil([&] { return splash->ActiveSelf(); }, 2.0);
  EXPECT_NEAR(shown - t0, 1.0, 0.02);
  EXPECT_NEAR(splash->GetTransform().Position().y, placed.y - 0.5f, 1e-5f);
  EXPECT_EQ(splash->GetTransform().LocalScale(), Vec3(1.2f, 1.2f, 1.2f));
}

class StarsTest : public HazardsWorld {
 protected:
  SceneObject* Icon(int n) const { return SceneFind("Hud/Slider_Star/StarParent/Star_" + std::to_string(n)); }
};

TEST_F(StarsTest, TreasureFillsTheBarToTheNextMarkAndLightsThatStar) {
  struct Case {
    int pickups;
    float mark;
    int icon;
  };
  for (Case c : {Case{0, 0.28f, 1}, Case{1, 0.67f, 2}, Case{2, 1.0f, 3}, Case{4, 1.0f, 3}}) {
    SCOPED_TRACE(c.pickups);
    Load(PlayMode::Path);
    Play();
    game->CollectedStar = c.pickups;
    game->GotTreasure();
    EXPECT_EQ(game->CollectedStar, c.pickups + 1);
    SceneObject* particle = Icon(c.icon)->Find("Particle");
    const double burst = RunUntil([&] { return particle->ActiveSelf(); }, 2.0);
    EXPECT_FLOAT_EQ(Bar("Slider_Star").GetValue(), c.mark);
    EXPECT_FALSE(Icon(c.icon)->Find("Image")->ActiveSelf());
    const double lit = RunUntil([&] { return Icon(c.icon)->Find("Image")->ActiveSelf(); }, 1.0);
    EXPECT_NEAR(lit - burst, 0.2, 0.02);
    engine.DestroyAllImmediate();
  }
}

TEST_F(StarsTest, ResetHidesEveryBurstAndEmptiesTheBar) {
  Load(PlayMode::Path);
  for (int i = 1; i <= 3; ++i) Icon(i)->Find("Particle")->SetActive(true);
  Bar("Slider_Star").SetValue(0.67f);
  game->ResetStarPanel();
  EXPECT_FLOAT_EQ(Bar("Slider_Star").GetValue(), 0.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(Icon(i)->Find("Particle")->ActiveSelf());
}

TEST_F(StarsTest, FinishCarriesTheMarkerToTheBoatAndCompletesTheLevel) {
  struct ModeCase {
    PlayMode mode;
    bool characterRides;
  };
  for (ModeCase m : {ModeCase{PlayMode::Path, true}, ModeCase{PlayMode::JoyStick, false}}) {
    SCOPED_TRACE(m.characterRides);
    Load(m.mode);
    Play();
    const Vec3 endPoint = Find("EndPoint")->GetTransform().Position();
    const Vec3 boat = Find("EndPointFinal_2")->GetTransform().Position();
    SceneObject* chest = game->Object_Chest.Get();
    const size_t drums = Count("audio.oneshot Sounds/DrumStart");
    const size_t positives = Count("audio.oneshot Sounds/Positive");
    const double t0 = engine.GameTime();
    game->GotTreasure();
    game->GotTreasure();  // a second touch does nothing
    EXPECT_FALSE(profile->IsGameStart);
    // The won level's bar stays whole until the result screen.
    EXPECT_TRUE(SceneFind("Hud/Slider_Health")->ActiveSelf());
    platform.StepFrames(2);
    EXPECT_TRUE(Find("ConfettiBlast")->ActiveSelf());
    EXPECT_FALSE(Find("Chest")->ActiveSelf());
    EXPECT_TRUE(chest->ActiveSelf());
    EXPECT_EQ(CharacterAnimation(), SwimmerAnimation::SwimToEnd);
    const double atEnd = RunUntil([&] { return Marker().Position() == endPoint; }, 3.0);
    const double leaves = RunUntil([&] { return Marker().Position() != endPoint; }, 3.0);
    EXPECT_NEAR(atEnd - t0, 1.5, 0.05);
    EXPECT_NEAR(leaves - atEnd, 0.75, 0.05);
    EXPECT_EQ(CharacterAnimation(), SwimmerAnimation::Cheer);
    EXPECT_TRUE(chest->ActiveSelf());  // phase 2
    RunUntil([&] { return !chest->ActiveSelf(); }, 2.0);
    EXPECT_NEAR(engine.GameTime() - t0, 3.3, 0.1);  // hidden for phase 3
    const double sound = RunUntil([&] { return Count("audio.oneshot Sounds/DrumStart") > drums; }, 3.0);
    EXPECT_NEAR(sound - t0, 4.25, 0.1);
    EXPECT_EQ(Marker().Position(), boat);
    if (m.characterRides) {
      EXPECT_EQ(Character().Position(), boat);
    }
    const double complete = RunUntil([&] { return ScreenActive("LevelComplete"); }, 2.0);
    EXPECT_NEAR(complete - sound, 0.5, 0.02);
    EXPECT_EQ(Count("audio.oneshot Sounds/Positive") - positives, 1u);
    engine.DestroyAllImmediate();
  }
}

}  // namespace
}  // namespace tp
