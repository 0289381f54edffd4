// A swimmer brought up to lie on the surface line, its head drawn above the water, breathes
// there: the breath bar fills up and the level is not lost.
#include "JourneySupport.h"

namespace tp::journey {
namespace {

class SurfaceBreath : public Journey {};

TEST_F(SurfaceBreath, LyingOnTheSurfaceWithTheHeadOutRefillsTheBreath) {
  Launch();
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  // Into the water, down a little, and back up to end the path on the water line.
  const float line = LevelPoint("SurfaceCollider").y;
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, {-5, -1.5f, 2.0f}, {-5, line, 1.0f}});
  ASSERT_TRUE(WaitFor([&] { return BreathBar() < 9; }, 8)) << "never under water\n" << Story();
  // Until it lies still at the end of the path.
  bool still = false;
  for (int i = 0; i < 40 && !still; ++i) {
    const Vec3 before = SwimmerAt();
    Wait(0.25);
    still = glm::length(SwimmerAt() - before) < 0.02f && std::abs(SwimmerAt().z - 1.0f) < 0.3f;
  }
  ASSERT_TRUE(still) << Story();
  Transform* head = Swimmer() ? Swimmer()->Find("Body/Head") : nullptr;
  ASSERT_NE(head, nullptr);
  const Vec3 at = head->Position();
  ASSERT_GT(OnScreen(at).y, OnScreen(Vec3(at.x, line, at.z)).y + 4) << "the head is not drawn above the water";
  const float low = BreathBar();
  EXPECT_TRUE(WaitFor([&] { return BreathBar() > low + 1.5f; }, 4)) << "no breath above the water\n" << Story();
  Wait(8);
  EXPECT_FLOAT_EQ(BreathBar(), 10);
  EXPECT_TRUE(Showing("GamePlayScreen"));
  EXPECT_EQ(heard_.failed, 0) << Story();
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace tp::journey
