/*
 * Checks how touches become a drawn path and how a lift hands that path to the follower. The
 * helpers turn a world point into a screen pixel, send the touch and step one frame, so the
 * session reads it as real input. Accepted points collect in ListOfLinePoints and in the line
 * renderer, and the lift moves them into the follower's WayPaths and clears the list. Tests that
 * need the drawn points after a lift must therefore copy them before it.
 */
#include "platform/render/LineRenderer.h"
#include "SessionTestSupport.h"

namespace tp {
namespace {

class DrawingTest : public SessionTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: booting needs the asset root and the registered types.
    SessionTest::SetUp();
    BootPlaying(1);
  }
  const std::vector<Vec3>& Points() const { return game->ListOfLinePoints; }
};

TEST_F(DrawingTest, FirstTouchAlwaysAddsAPointOnThePlane) {
  Down(0, Vec3(-5, 1, 2));
  EXPECT_EQ(game->fingerID, 0);
  EXPECT_TRUE(game->MouseDown);
  ASSERT_EQ(Points().size(), 1u);
  EXPECT_FLOAT_EQ(Points()[0].x, -5);
  // The touch goes from world to pixel and back, so y and z are compared with a small tolerance.
  EXPECT_NEAR(Points()[0].y, 1, 1e-3);
  EXPECT_NEAR(Points()[0].z, 2, 1e-3);
  EXPECT_TRUE(game->MyLineRenderer->GetSceneObject().ActiveSelf());
  EXPECT_EQ(game->MyLineRenderer->PositionCount(), 1);
}

struct ThresholdCase {
  float step;
  size_t points;
};
class ThresholdTest : public DrawingTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ThresholdTest, ADragPointMustLieMoreThanATenthFromTheLastOne) {
  // The middle of the screen maps exactly onto (y 2, z 0), so the distance is exactly `step`.
  Down(0, Plane(2, 0));
  ASSERT_EQ(Points().size(), 1u);
  // Moving lastPos instead of the finger sets the distance without pixel rounding. The comparison
  // is strict: a step of 0.1 adds no point, 0.11 adds one.
  game->lastPos = Points()[0] + Vec3(0, 0, GetParam().step);
  Move(0, Plane(2, 0));
  EXPECT_EQ(Points().size(), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Steps, ThresholdTest,
                         ::testing::Values(ThresholdCase{0.05f, 1}, ThresholdCase{0.1f, 1}, ThresholdCase{0.11f, 2},
                                           ThresholdCase{1.0f, 2}));

TEST_F(DrawingTest, EveryPointLiesOnTheDrawingPlane) {
  Down(0, Plane(0, 0));
  Move(0, Plane(1, 1));
  Move(0, Plane(2, -1));
  ASSERT_EQ(Points().size(), 3u);
  for (const Vec3& p : Points()) EXPECT_FLOAT_EQ(p.x, -5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game->MyLineRenderer->GetPosition(i), Points()[i]);
  EXPECT_EQ(game->lineCount, 3);
}

TEST_F(DrawingTest, ATouchOnTheReloadButtonStartsNothing) {
  const std::vector<Vec3> before = Follower()->WayPaths;
  platform.TouchDown(0, UiPixelOf(Vec3(3, 1003, 0)));  // over the drawing surface as well
  platform.Step();
  EXPECT_EQ(game->fingerID, -1);
  EXPECT_TRUE(Points().empty());
  Up(0);
  // A lift whose touch was not accepted must hand nothing over, or the follower would lose its
  // path.
  EXPECT_EQ(Follower()->WayPaths, before);
  EXPECT_FALSE(Follower()->canMove);
}

TEST_F(DrawingTest, ATouchOffTheSurfaceStartsNothing) {
  const std::vector<Vec3> before = Follower()->WayPaths;
  // The touch has to hit this object to count, so hiding it leaves the finger over nothing.
  Level()->Find("ColliderCube")->SetActive(false);
  Down(0, Plane(0, 0));
  EXPECT_EQ(game->fingerID, -1);
  Up(0);
  EXPECT_EQ(Follower()->WayPaths, before);
}

TEST_F(DrawingTest, ASecondFingerIsIgnored) {
  Down(0, Plane(0, 0));
  // Both points of finger 1 lie well over a tenth from the first, so the distance threshold cannot
  // be what keeps the count at 1.
  Down(1, Plane(1, 1));
  Move(1, Plane(2, 2));
  EXPECT_EQ(Points().size(), 1u);
  Up(1);
  EXPECT_TRUE(game->MouseDown) << "lifting the second finger does not end the path";
  EXPECT_EQ(game->fingerID, 0);
}

TEST_F(DrawingTest, HandOversGiveTheFollowerTheRightPoints) {
  // Both positions are read before the lift, because the follower may start moving in the same
  // frame.
  const Vec3 start = PlayerT().Position();
  const Vec3 jumpIn = Level()->Find("JumpIn")->GetTransform().Position();
  Down(0, Plane(0, 0));
  Move(0, Plane(1, 1));
  const std::vector<Vec3> drawn = Points();
  Up(0);
  // The first lift of a level puts the current position and the jump-in point before the drawn
  // points. It also clears isFirstTime, so the later path below starts at the current position and
  // has no jump-in point.
  std::vector<Vec3> first{start, jumpIn};
  first.insert(first.end(), drawn.begin(), drawn.end());
  EXPECT_EQ(Follower()->WayPaths, first);
  EXPECT_TRUE(Follower()->canMove);
  EXPECT_LE(Follower()->pathCounter, 1) << "point 0 is reached at once, maybe already this frame";
  EXPECT_EQ(game->fingerID, -1);
  EXPECT_FALSE(game->MouseDown);
  EXPECT_FALSE(game->isFirstTime);
  EXPECT_TRUE(Points().empty());
  EXPECT_FALSE(game->MyLineRenderer->GetSceneObject().ActiveSelf());

  platform.RunSeconds(0.5);  // the follower swims a little
  Down(0, Plane(3, 3));
  EXPECT_FALSE(Follower()->canMove) << "a new touch stops the swimmer";
  // Read after the touch has stopped the swimmer; this is the position the next path must begin
  // with.
  const Vec3 stoppedAt = PlayerT().Position();
  platform.Step();
  EXPECT_EQ(PlayerT().Position(), stoppedAt);
  const std::vector<Vec3> second = Points();
  Up(0);
  std::vector<Vec3> later{stoppedAt};
  later.insert(later.end(), second.begin(), second.end());
  EXPECT_EQ(Follower()->WayPaths, later);
}

TEST_F(DrawingTest, ALiftWithoutNewPointsStillHandsOverTheStart) {
  Down(0, Plane(0, 0));
  Up(0);
  // Puts the last point where the next touch will land, so its distance is about 0 and the
  // threshold drops it.
  game->lastPos = Plane(1, 1);
  Down(0, Plane(1, 1));  // within the threshold of the last point: tracked, no point
  EXPECT_TRUE(Points().empty());
  Up(0);
  EXPECT_EQ(Follower()->WayPaths, std::vector<Vec3>{PlayerT().Position()});
}

TEST_F(DrawingTest, ResetPathErasesTheDrawingButKeepsTheFinger) {
  Down(0, Plane(0, 0));
  Move(0, Plane(1, 1));
  game->ResetPathClicked();
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(game->lineCount, 0);
  EXPECT_EQ(game->MyLineRenderer->PositionCount(), 0);
  EXPECT_TRUE(game->MouseDown);
  // The new point is about 1.4 from the last one drawn, far over the threshold, so drawing goes on
  // with the same finger and no new touch.
  Move(0, Plane(2, 2));
  EXPECT_EQ(Points().size(), 1u);
}

TEST_F(DrawingTest, NothingHappensWhileTheLevelIsNotInPlay) {
  profile->IsGameStart = false;
  Down(0, Plane(0, 0));
  EXPECT_EQ(game->fingerID, -1);
  EXPECT_TRUE(Points().empty());
}

}  // namespace
}  // namespace tp
