// Joystick mode: a tap to jump in, the arrow keys to steer, the chest to finish.
#include "JourneySupport.h"

namespace tp::journey {
namespace {

class Joystick : public Journey {
 protected:
  void JumpInSteerFinish(bool window) {
    Launch(PlayMode::JoyStick, window);
    if (IsSkipped()) return;
    PlayFromStartScreen();
    if (HasFatalFailure()) return;
    const Vec3 standing = SwimmerAt();
    // Arrow keys before the jump do nothing.
    Key(SDL_SCANCODE_DOWN, true);
    Wait(0.5);
    Key(SDL_SCANCODE_DOWN, false);
    EXPECT_LT(glm::length(SwimmerAt() - standing), 0.01f);

    Tap(OnScreen({-5, -2, 2}));
    Wait(2);  // the jump-in
    EXPECT_GT(glm::length(SwimmerAt() - standing), 1.0f);
    EXPECT_LT(SwimmerAt().y, 0.0f) << "in the water";
    ASSERT_TRUE(SteerTo(LevelPoint("Star_1"), 15)) << Story();
    EXPECT_TRUE(WaitFor([&] { return HudStars() == 1; }, 2)) << HudStars();
    // Until the chest opens.
    const Vec3 chest = LevelPoint("Chest");
    ASSERT_TRUE(SteerTo(chest, 15, 4, [&] { return !LevelShows("Chest"); })) << Story();
    ASSERT_TRUE(WaitFor([&] { return Showing("LevelCompleteScreen"); }, 15)) << Story();
    EXPECT_TRUE(WaitFor([&] { return ResultStars() == 2; }, 4)) << ResultStars();
    EXPECT_EQ(heard_.failed, 0);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }
};

TEST_F(Joystick, JumpInSteerWithTheArrowKeysFinish) { JumpInSteerFinish(false); }

TEST_F(Joystick, InAWindowThroughSdlsEventQueue) { JumpInSteerFinish(true); }

}  // namespace
}  // namespace tp::journey
