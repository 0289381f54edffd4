// Pushed by a puffer fish with the breath nearly gone: the swimmer lands where the player can
// see all of it, with breath enough to draw a new path before it runs out.
#include "JourneySupport.h"
#include "support/CreatureLane.h"

namespace tp::journey {
namespace {

class PufferPush : public Journey {};

TEST_F(PufferPush, LandsInSightWithTimeToDrawOn) {
  LaunchAtLevel(5);
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  GamePlay* g = GamePlay::Instance();
  const test::CreatureLane lane = test::LaneOf(g ? g->currentLevelObject.Get() : nullptr, "Puffe_2");
  ASSERT_TRUE(lane.found && lane.level);
  // Over the lane, clear of the puffer's reach, until the breath bar is nearly empty; then
  // along the lane, where the puffer meets the swimmer whichever way it swims.
  const Vec3 over(-5, lane.y + 1.5f, (lane.zLo + lane.zHi) / 2);
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, over});
  ASSERT_TRUE(WaitFor([&] { return BreathBar() <= 3; }, 20)) << Story();
  ASSERT_TRUE(heard_.captures.empty()) << Story();
  DrawFromSwimmer({Vec3(-5, lane.y, lane.zHi + 0.5f), Vec3(-5, lane.y, lane.zLo - 0.5f)});
  ASSERT_TRUE(WaitFor([&] { return !heard_.captures.empty(); }, 8)) << Story();
  EXPECT_EQ(heard_.captures.front(), CreatureKind::PufferFish) << Story();
  ASSERT_TRUE(WaitFor([&] { return !heard_.releases.empty(); }, 6)) << Story();
  Wait(1.0);  // the bar follows, the swimmer settles

  // All of the swimmer is in the window, its breath bar shows time to act, and the level goes on.
  const Vec3 at = SwimmerAt();
  for (const Vec3& d : {Vec3(0, 0.7f, 0), Vec3(0, -0.7f, 0), Vec3(0, 0, 0.7f), Vec3(0, 0, -0.7f)}) {
    const Vec2 p = OnScreen(at + d);
    EXPECT_TRUE(p.x >= 0 && p.x <= 540 && p.y >= 0 && p.y <= 960) << "drawn at " << p.x << ", " << p.y;
  }
  EXPECT_GE(BreathBar(), 3.0f) << Story();
  ASSERT_TRUE(Showing("GamePlayScreen")) << Story();
  // A new path away from the lane is taken, and the level is still being played after it.
  const int paths = heard_.paths;
  DrawFromSwimmer({Vec3(-5, at.y + 1.5f, at.z)});
  EXPECT_GT(heard_.paths, paths) << Story();
  Wait(1.5);
  EXPECT_EQ(heard_.failed, 0) << Story();
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace tp::journey
