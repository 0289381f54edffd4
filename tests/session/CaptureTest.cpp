// Capture sequences started by the head and body contacts.
#include <glm/geometric.hpp>

#include "HazardsWorld.h"

namespace tp {
namespace {

class CaptureTest : public HazardsWorld {
 protected:
  Vec3 Pos(const std::string& path) const { return Find(path)->GetTransform().Position(); }
  // The head sits 0.4 above the character: put it inside `creature`.
  void TouchWithHead(const std::string& creature) { PutCharacter(Pos(creature) - Vec3(0, 0.4f, 0)); }
};

struct ModeCase {
  PlayMode mode;
  const char* name;
};
const ModeCase kModes[] = {{PlayMode::Path, "path"}, {PlayMode::JoyStick, "joystick"}};

TEST_F(CaptureTest, KrakenLiftsTheCharacterInOneSecondAndLetsGoASecondLater) {
  for (const ModeCase& m : kModes) {
    SCOPED_TRACE(m.name);
    Load(m.mode);
    Play();
    if (m.mode == PlayMode::JoyStick) game->IsJumpInWaterCompleted = true;  // the holder trails the marker
    const Vec3 lift = Pos("SeaAnimals/KrakeUpPosition");
    TouchWithHead("SeaAnimals/Krake_1");
    const Vec3 from = Character().Position();
    const double t0 = RunUntil([&] { return game->IsCaughtbyAnyAnimal; }, 0.5);
    ASSERT_TRUE(game->IsCaughtbyAnyAnimal);
    EXPECT_TRUE(Animal("Krake_1").PlayingAttackAnimation);
    EXPECT_EQ(AnimalState(Find("SeaAnimals/Krake_1")), CreatureAnimation::Attack);
    platform.StepFrames(2);
    EXPECT_EQ(CharacterAnimation(), SwimmerAnimation::Tumble);
    EXPECT_TRUE(Animal("Krake_1").PlayingAttackAnimation);
    const double arrived = LastMove(Marker());
    EXPECT_NEAR(arrived - t0, 1.0, 0.07);
    EXPECT_LT(glm::distance(Marker().Position(), lift), 0.03f * glm::distance(from, lift) + 1e-3f);
    if (m.mode == PlayMode::Path) {
      EXPECT_LT(glm::distance(Character().Position(), Marker().Position()), 1e-4f);  // rides the marker
      EXPECT_FALSE(Follower().canMove);
    } else {
      platform.RunSeconds(0.3);
      EXPECT_LT(glm::distance(Holder().Position(), lift), 0.2f);  // trailed by the follower
    }
    EXPECT_EQ(CharacterAnimation(), SwimmerAnimation::Tumble);
    const double swim = RunUntil([&] { return CharacterAnimation() == SwimmerAnimation::SwimOn; }, 3.0);
    EXPECT_NEAR(swim - t0, 2.0, 0.07);
    EXPECT_FALSE(game->IsCaughtbyAnyAnimal);
    EXPECT_NE(glm::distance(from, lift), 0.0f);
    engine.DestroyAllImmediate();
  }
}

TEST_F(CaptureTest, PufferLandingPointFollowsItsNameAndDirection) {
  struct Case {
    const char* puffer;
    const char* direction;
    const char* landing;
  };
  const Case cases[] = {
      {"Puffe_1", "LeftToRight", "SeaAnimals/PuffeLeftPos_1"},
      {"Puffe_1", "RightToLeft", "SeaAnimals/PuffeRightPos_1"},
      {"Puffe_2", "LeftToRight", "SeaAnimals/PuffeLeftPos_2"},
      {"Puffe_2", "RightToLeft", "SeaAnimals/PuffeRightPos_2"},
      {"Puffe_big", "leftToRight", "SeaAnimals/PuffeRightPos_2"},  // exact text only
  };
  Load(PlayMode::JoyStick);
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.puffer) + " " + c.direction);
    PutCharacter(Vec3(-5, -1, 0));
    game->IsCaughtbyAnyAnimal = true;
    const double t0 = engine.GameTime();
    game->PlayerCaughtByPuffe(c.puffer, c.direction);
    const Vec3 target = Pos(c.landing);
    const double arrived = LastMove(Marker());
    EXPECT_NEAR(arrived - t0, 0.5, 0.07);
    EXPECT_LT(glm::distance(Marker().Position(), target), 0.15f);
    const double free = RunUntil([&] { return !game->IsCaughtbyAnyAnimal; }, 2.0);
    EXPECT_NEAR(free - t0, 1.0, 0.07);
    EXPECT_EQ(CharacterAnimation(), SwimmerAnimation::SwimOn);
  }
}

TEST_F(CaptureTest, PufferContactAsksThePufferForItsDirection) {
  Load(PlayMode::JoyStick);
  Play();
  AnimalsAnimationEvents& puffer = Animal("Puffe_1");
  platform.Step();
  const std::string direction = puffer.FindDirectionOfPuffe();
  TouchWithHead("SeaAnimals/Puffe_1");
  platform.StepFrames(2);
  ASSERT_TRUE(game->IsCaughtbyAnyAnimal);
  const Vec3 target = Pos(direction == "LeftToRight" ? "SeaAnimals/PuffeLeftPos_1" : "SeaAnimals/PuffeRightPos_1");
  platform.RunSeconds(0.6);
  EXPECT_LT(glm::distance(Marker().Position(), target), 0.1f);
  // The puffer stands still until its attack animation reports the end.
  const Vec3 held = puffer.GetTransform().Position();
  platform.RunSeconds(0.5);
  EXPECT_EQ(puffer.GetTransform().Position(), held);
  puffer.PuffeAttack();
  EXPECT_EQ(AnimalState(&puffer.GetSceneObject()), CreatureAnimation::Patrol);
}

TEST_F(CaptureTest, InPathModeTheSamePufferLetsTheSwimmerByJustAfterPushingIt) {
  // The path's next point may lie back through the puffer: without a moment's grace it would
  // push the swimmer again and again until the breath ran out.
  struct Case {
    PlayMode mode;
    double wait;  // after the first capture ended
    bool again;
  };
  for (Case c :
       {Case{PlayMode::Path, 0.2, false}, Case{PlayMode::Path, 3.2, true}, Case{PlayMode::JoyStick, 0.2, true}}) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " after " << c.wait << " s");
    Load(c.mode);
    Play();
    if (c.mode == PlayMode::JoyStick) game->IsJumpInWaterCompleted = true;
    TouchWithHead("SeaAnimals/Puffe_1");
    RunUntil([&] { return game->IsCaughtbyAnyAnimal; }, 0.5);
    ASSERT_TRUE(game->IsCaughtbyAnyAnimal);
    RunUntil([&] { return !game->IsCaughtbyAnyAnimal; }, 2.0);
    ASSERT_FALSE(game->IsCaughtbyAnyAnimal);
    Animal("Puffe_1").PuffeAttack();
    PutCharacter(Vec3(-5, -1, 0));  // out of reach, so the next touch is a fresh entry
    platform.RunSeconds(c.wait);
    TouchWithHead("SeaAnimals/Puffe_1");
    platform.StepFrames(3);
    EXPECT_EQ(game->IsCaughtbyAnyAnimal, c.again);
    engine.DestroyAllImmediate();
  }
}

TEST_F(CaptureTest, OctopusGrabsCarriesReleasesAndGuardsOneMoreSecond) {
  for (const ModeCase& m : kModes) {
    SCOPED_TRACE(m.name);
    Load(m.mode);
    Play();
    SceneObject* octopus = Find("SeaAnimals/Octopus_1");
    Transform& marker = Marker();
    Transform& holder = Holder();
    TouchWithHead("SeaAnimals/Octopus_1");
    const double t0 = RunUntil([&] { return game->CaughtByOctopus; }, 0.5);
    ASSERT_TRUE(game->IsCaughtbyAnyAnimal);
    platform.StepFrames(2);
    EXPECT_EQ(CharacterAnimation(), SwimmerAnimation::Struggle);
    const double grabbed = RunUntil([&] { return marker.GetSceneObject().Parent() == octopus; }, 1.0);
    EXPECT_NEAR(grabbed - t0, 0.2, 0.05);
    EXPECT_EQ(holder.GetSceneObject().Parent(), octopus);
    const Quat held = math::Euler(Vec3(-90, 90, 0));
    EXPECT_NEAR(std::abs(glm::dot(holder.Rotation(), held)), 1.0f, 1e-4f);
    EXPECT_FALSE(Animal("Octopus_1").PlayingAttackAnimation);  // patrols on, carrying the character
    const Vec3 carriedFrom = holder.Position();
    platform.RunSeconds(1.0);
    EXPECT_GT(glm::distance(holder.Position(), carriedFrom), 0.1f);
    if (m.mode == PlayMode::Path) {
      EXPECT_LT(glm::distance(Character().Position(), holder.Position()), 1e-4f);
    }
    const double released = RunUntil([&] { return holder.GetSceneObject().Parent() == level; }, 2.0);
    EXPECT_NEAR(released - grabbed, 2.0, 0.05);
    EXPECT_EQ(marker.GetSceneObject().Parent(), level);
    EXPECT_EQ(CharacterAnimation(), SwimmerAnimation::SwimFree);
    EXPECT_EQ(AnimalState(octopus), CreatureAnimation::Patrol);
    // One more second in which no creature catches the character.
    TouchWithHead("SeaAnimals/Krake_1");
    platform.StepFrames(3);
    EXPECT_FALSE(Animal("Krake_1").PlayingAttackAnimation);
    const double free = RunUntil([&] { return !game->IsCaughtbyAnyAnimal; }, 2.0);
    EXPECT_NEAR(free - released, 1.0, 0.05);
    EXPECT_FALSE(game->CaughtByOctopus);
    engine.DestroyAllImmediate();
  }
}

// The chest touched in the octopus's arms, while it draws the character in or while it
// carries it: the octopus lets go and the finish rides to the boat and shows the result.
TEST_F(CaptureTest, ChestTouchedInTheOctopussArmsStillFinishesTheLevel) {
  for (const ModeCase& m : kModes)
    for (double after : {0.1, 1.0}) {
      SCOPED_TRACE(std::string(m.name) + (after < 0.2 ? ", drawn in" : ", carried"));
      Load(m.mode);
      Play();
      SceneObject* octopus = Find("SeaAnimals/Octopus_1");
      TouchWithHead("SeaAnimals/Octopus_1");
      const double t0 = RunUntil([&] { return game->CaughtByOctopus; }, 0.5);
      ASSERT_TRUE(game->CaughtByOctopus);
      RunUntil([&] { return engine.GameTime() >= t0 + after; }, 2.0);
      game->GotTreasure();
      EXPECT_FALSE(profile->IsGameStart);
      const double complete = RunUntil([&] { return ScreenActive("LevelComplete"); }, 8.0);
      EXPECT_TRUE(ScreenActive("LevelComplete")) << "the finish stopped in the octopus's arms";
      EXPECT_LT(complete - t0, after + 5.0);
      EXPECT_EQ(Marker().GetSceneObject().Parent(), level);
      EXPECT_EQ(Holder().GetSceneObject().Parent(), level);
      EXPECT_EQ(Marker().Position(), Find("EndPointFinal_2")->GetTransform().Position());
      EXPECT_EQ(CharacterAnimation(), SwimmerAnimation::Cheer) << "the ride's pose was taken over";
      EXPECT_FALSE(Animal("Octopus_1").PlayingAttackAnimation);
      EXPECT_EQ(octopus->Find("JoyStickCube"), nullptr);
      engine.DestroyAllImmediate();
    }
}

TEST_F(CaptureTest, SharkSinksTheCharacterFifteenUnitsAndFailsOnce) {
  for (const ModeCase& m : kModes) {
    SCOPED_TRACE(m.name);
    Load(m.mode);
    Play();
    if (m.mode == PlayMode::JoyStick) game->IsJumpInWaterCompleted = true;
    const size_t failsBefore = Count("audio.oneshot Sounds/LevelFail");
    PutCharacter(Pos("Shark"));
    const double t0 = RunUntil([&] { return game->isCaughtByShark; }, 0.5);
    ASSERT_TRUE(game->isCaughtByShark);
    EXPECT_FALSE(profile->IsGameStart);
    EXPECT_TRUE(Find("SmokeParticles")->ActiveSelf());
    EXPECT_EQ(Find("SmokeParticles")->GetTransform().Position().x, -4.0f);
    platform.StepFrames(2);
    const Vec3 start = Marker().Position();
    EXPECT_EQ(CharacterAnimation(), SwimmerAnimation::Caught);
    EXPECT_TRUE(game->Particle_Blood->ActiveSelf());
    const double failed = RunUntil([&] { return ScreenActive("LevelFailed"); }, 3.0);
    EXPECT_NEAR(failed - t0, 2.0, 0.07);
    EXPECT_NEAR(start.y - Marker().Position().y, 15.0f, 0.5f);
    if (m.mode == PlayMode::Path) {
      EXPECT_NEAR(Character().Position().y, Marker().Position().y, 1e-4f);
    }
    platform.RunSeconds(1.0);
    EXPECT_EQ(Count("audio.oneshot Sounds/LevelFail") - failsBefore, 1u);
    engine.DestroyAllImmediate();
  }
}

TEST_F(CaptureTest, AFrameThatJumpsPastTheEndStopsWithoutPlacingTheEnd) {
  Load(PlayMode::JoyStick);
  Play();
  game->IsCaughtbyAnyAnimal = true;
  game->PlayerCaughtByKrake("Krake");
  platform.StepFrames(2);  // set up, start placed
  const Vec3 start = Marker().Position();
  platform.SetFixedStep(1.5f);
  platform.Step();
  platform.SetFixedStep(1.0f / 60.0f);
  EXPECT_EQ(Marker().Position(), start);
  RunUntil([&] { return !game->IsCaughtbyAnyAnimal; }, 1.5);
  EXPECT_FALSE(game->IsCaughtbyAnyAnimal);
  EXPECT_EQ(Marker().Position(), start);
}

TEST_F(CaptureTest, MissingLiftPointEndsTheCaptureWithAMessage) {
  Load(PlayMode::JoyStick);
  Play();
  game->IsCaughtbyAnyAnimal = true;
  game->PlayerCaughtByKrake("Nowhere");
  platform.StepFrames(3);
  EXPECT_FALSE(game->IsCaughtbyAnyAnimal);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("SeaAnimals/NowhereUpPosition"), std::string::npos);
}

}  // namespace
}  // namespace tp
