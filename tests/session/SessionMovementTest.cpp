/*
 * Checks how the player moves in the two kinds of control, and what ends a level on contact. In
 * Path mode the follower walks through WayPaths, with pathCounter as the index of its next point,
 * slowly to the jump-in point and fast after it. In JoyStick mode the first touch starts a timed
 * jump-in, and the stick steers once isJumpCompleted is set. Tests set these flags and positions
 * directly when they want to skip an earlier stage.
 */
#include <glm/geometric.hpp>

#include "platform/physics/CharacterMover.h"
#include "SessionTestSupport.h"

namespace tp {
namespace {

class FollowingTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    BootPlaying(1);
  }
  // Hands over start, jump-in and the given points, as the first lift of a level does.
  void HandOver(std::vector<Vec3> drawn) {
    // A real touch is needed so that the lift counts as the end of a drawing. Its own point is
    // then replaced by the given ones, so an empty list leaves a path of two points: start and
    // jump-in.
    Down(0, Plane(2, 0));
    game->ListOfLinePoints = std::move(drawn);
    Up(0);
  }
};

TEST_F(FollowingTest, JumpInSlowlyWithoutTurningThenSwimFastToTheLastPoint) {
  // The jump-in point lies 1 below the start.
  const Quat facing = PlayerT().Rotation();
  HandOver({Plane(-1, 1)});
  platform.Step();  // point 0 is where the character stands
  platform.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(Follower()->Speed, 0.7f);
  EXPECT_EQ(PlayerT().Rotation(), facing);
  // Half a second at 0.7 units per second lowers the character from 0 to -0.35.
  EXPECT_NEAR(PlayerT().Position().y, -0.35f, 0.03f);
  platform.RunSeconds(1.0);  // reaches the jump-in point within 0.1, then the drawn one
  EXPECT_FLOAT_EQ(Follower()->Speed, 2.0f);
  EXPECT_NE(PlayerT().Rotation(), facing);
  platform.RunSeconds(2.0);
  // Start, jump-in and the one drawn point are all passed, so the counter stands at the size of
  // the path.
  EXPECT_EQ(Follower()->pathCounter, 3);
  EXPECT_LT(glm::distance(PlayerT().Position(), Plane(-1, 1)), 0.1f);
}

TEST_F(FollowingTest, NeverOvershootsAPoint) {
  HandOver({});
  // The target is 0.15 away, just outside the 0.1 at which a point counts as reached, so the
  // follower has to move but has little room. The counter goes back to 0 because the lift's frame
  // may already have advanced it.
  Follower()->WayPaths = {PlayerT().Position(), PlayerT().Position() + Vec3(0, 0, 0.15f)};
  Follower()->pathCounter = 0;
  const Vec3 target = Follower()->WayPaths[1];
  for (int i = 0; i < 30; ++i) {
    platform.Step();
    EXPECT_LE(PlayerT().Position().z, target.z + 1e-5f);
  }
  EXPECT_EQ(Follower()->pathCounter, 2);
}

TEST_F(FollowingTest, AMovedJumpInPointIsSwumAtFullSpeed) {
  HandOver({});
  // The path keeps the old jump-in position, so its second point no longer matches Pos_0 and the
  // slow speed does not apply.
  Follower()->Pos_0->SetPosition(Vec3(-5, 5, 5));
  platform.StepFrames(3);
  EXPECT_FLOAT_EQ(Follower()->Speed, 2.0f);
}

TEST_F(FollowingTest, OnlyTheFirstOfTreasureAndSharkCounts) {
  Transform& chest = Level()->Find("ChestBase")->GetTransform();
  chest.SetPosition(PlayerT().Position());
  platform.Step();
  EXPECT_FALSE(profile->IsGameStart) << "the treasure starts the finish";
  // The shark comes one frame after the treasure, when the play flag is already down; its touch
  // must neither catch nor vibrate.
  Level()->Find("Shark")->GetTransform().SetPosition(PlayerT().Position() + Vec3(0, 0.2f, 0));
  Level()->Find("ChestTop")->GetTransform().SetPosition(PlayerT().Position() + Vec3(0, -0.2f, 0));
  platform.StepFrames(2);
  EXPECT_FALSE(game->isCaughtByShark);
  EXPECT_EQ(platform.Calls().Count("haptics."), 0u);
}

TEST_F(FollowingTest, TheSharkVibratesThenCatches) {
  Level()->Find("Shark")->GetTransform().SetPosition(PlayerT().Position());
  platform.Step();
  EXPECT_EQ(platform.Calls().Count("haptics.pattern"), 1u);
  EXPECT_TRUE(game->isCaughtByShark);
  EXPECT_FALSE(profile->IsGameStart);
}

class JoyStickTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    BootPlaying(1, PlayMode::JoyStick);
  }
};

TEST_F(JoyStickTest, JumpInEndsOnTheThirdPointThenTheWallsRise) {
  SceneObject* marker = LevelChild("JoyStickCube");
  const Vec3 landing = LevelChild("FirstJumpPath")->GetChild(2)->GetTransform().Position();
  const double start = engine.GameTime();
  Down(0, Plane(0, 0));
  // This flag rises with the touch, not at the landing; isJumpCompleted is the one that marks the
  // end.
  EXPECT_TRUE(game->IsJumpInWaterCompleted);
  while (marker->GetTransform().Position() != landing && engine.GameTime() - start < 3) platform.Step();
  EXPECT_NEAR(engine.GameTime() - start, 0.75, 0.1);
  EXPECT_FALSE(game->isJumpCompleted);
  EXPECT_FALSE(LevelChild("BoundryCubes")->ActiveSelf());
  // The walls rise half a second after the landing: the checks at 0.45 s and 0.55 s enclose it.
  platform.RunSeconds(0.45);
  EXPECT_FALSE(game->isJumpCompleted);
  platform.RunSeconds(0.1);
  EXPECT_TRUE(game->isJumpCompleted);
  EXPECT_TRUE(LevelChild("BoundryCubes")->ActiveSelf());
}

TEST_F(JoyStickTest, DragsAndLiftsDoNothingAndOnlyTheFirstTouchCounts) {
  Down(0, Plane(0, 0));
  Move(0, Plane(1, 1));
  Up(0);
  EXPECT_EQ(game->ListOfLinePoints.size(), 1u);
  EXPECT_EQ(game->fingerID, 0) << "the joystick finger is never released";
  // The one entry is the jump-in point from the spawn; a lift hands nothing over in this mode.
  EXPECT_EQ(Follower()->WayPaths.size(), 1u);
}

TEST_F(JoyStickTest, NoSteeringBeforeTheWallsOrWhileAnOctopusHolds) {
  const Vec3 start = PlayerT().Position();
  platform.SetAxes(1, 1);
  platform.RunSeconds(0.5);
  EXPECT_EQ(PlayerT().Position(), start);
  // Opens the first gate by hand, so the octopus is the only thing left that holds the player.
  game->isJumpCompleted = true;
  game->CaughtByOctopus = true;
  platform.RunSeconds(0.5);
  EXPECT_EQ(PlayerT().Position(), start);
}

TEST_F(JoyStickTest, OneSecondOfFullRightStickMovesTwoUnitsTowardMinusZ) {
  game->isJumpCompleted = true;
  const Vec3 start = PlayerT().Position();
  platform.SetAxes(1, 0);
  platform.Step();  // the axes apply from this frame on
  // Measured after the first frame with the stick held, so the next second covers 2 units at full
  // speed.
  const Vec3 first = PlayerT().Position();
  platform.RunSeconds(1.0);
  const Vec3 moved = PlayerT().Position() - first;
  EXPECT_NEAR(moved.z, -2.0f, 0.05f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
  EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
  EXPECT_LT(first.z, start.z);
}

}  // namespace
}  // namespace tp
