/*
 * Drives a TouchStick directly with made-up fingers and checks what it reports. One test replays a
 * table of finger steps, each row on a fresh stick, and compares the hold, the axes and the drawn
 * state once the steps are done. The other follows the radius through several drawable sizes and
 * checks what switching the stick off does to a held finger. The size is set before any press,
 * because the radius it gives is the unit in which a finger's travel becomes axes.
 */
#include "platform/input/TouchStick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tp {
namespace {

// A 400x200 drawable: the radius is 0.12 of the short side, 24 px.
constexpr float kR = 24.0f;

// One touch event. An Up needs only the finger, and a CancelAll neither finger nor position, so
// the defaults stand in for them.
struct Step {
  enum Kind { Down, Move, Up, CancelAll } kind;
  int finger = 0;
  Vec2 at{0, 0};
};

struct Case {
  std::string name;
  bool enabled;
  std::vector<Step> steps;
  bool held;
  Vec2 axes;
  // While held this is the point where the holding finger went down, not where it is now;
  // otherwise it is the resting place.
  Vec2 center;  // drawn centre after the steps
};

TEST(TouchStick, AxesFollowTheHoldingFingerFromWhereItBegan) {
  const Vec2 rest{200, 36};  // at rest: half the width, 0.18 of the height
  const std::vector<Case> cases = {
      {"at rest", true, {}, false, {0, 0}, rest},
      {"held still", true, {{Step::Down, 1, {100, 100}}}, true, {0, 0}, {100, 100}},
      {"half a radius right",
       true,
       {{Step::Down, 1, {100, 100}}, {Step::Move, 1, {112, 100}}},
       true,
       {0.5f, 0},
       {100, 100}},
      {"past the rim is clamped",
       true,
       {{Step::Down, 1, {100, 100}}, {Step::Move, 1, {100, 100 - 3 * kR}}},
       true,
       {0, -1},
       {100, 100}},
      {"diagonal past the rim keeps its direction",
       true,
       {{Step::Down, 1, {100, 100}}, {Step::Move, 1, {100 + 2 * kR, 100 + 2 * kR}}},
       true,
       {0.70710678f, 0.70710678f},
       {100, 100}},
      {"a second finger does not take it",
       true,
       {{Step::Down, 1, {100, 100}}, {Step::Down, 2, {300, 100}}, {Step::Move, 2, {300 + kR, 100}}},
       true,
       {0, 0},
       {100, 100}},
      {"the second finger's up leaves it held",
       true,
       {{Step::Down, 1, {100, 100}}, {Step::Down, 2, {300, 100}}, {Step::Up, 2}, {Step::Move, 1, {100 - kR, 100}}},
       true,
       {-1, 0},
       {100, 100}},
      {"released",
       true,
       {{Step::Down, 1, {100, 100}}, {Step::Move, 1, {124, 100}}, {Step::Up, 1}},
       false,
       {0, 0},
       rest},
      {"a finger after the release takes it",
       true,
       {{Step::Down, 1, {100, 100}}, {Step::Up, 1}, {Step::Down, 2, {300, 150}}, {Step::Move, 2, {300, 162}}},
       true,
       {0, 0.5f},
       {300, 150}},
      {"a lost up: the same finger's new press starts over there",
       true,
       {{Step::Down, 1, {100, 100}}, {Step::Move, 1, {124, 100}}, {Step::Down, 1, {50, 50}}},
       true,
       {0, 0},
       {50, 50}},
      {"over a button it never steers",
       true,
       {{Step::Down, 1, {20, 100}}, {Step::Move, 1, {60, 100}}},
       false,
       {0, 0},
       rest},
      {"a touch on a button leaves the stick to the next finger",
       true,
       {{Step::Down, 1, {20, 100}}, {Step::Down, 2, {300, 100}}, {Step::Move, 2, {300, 112}}},
       true,
       {0, 0.5f},
       {300, 100}},
      {"cancelled",
       true,
       {{Step::Down, 1, {100, 100}}, {Step::Move, 1, {124, 100}}, {Step::CancelAll}},
       false,
       {0, 0},
       rest},
      {"disabled", false, {{Step::Down, 1, {100, 100}}, {Step::Move, 1, {124, 100}}}, false, {0, 0}, rest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchStick stick;
    stick.SetDrawableSize(400, 200);
    stick.SetEnabled(c.enabled);
    // Stands in for a button along the left edge. Only the place of the press counts: finger 1
    // pressed at x 20 and moved to 60 still gets no stick.
    stick.blockedAt = [](Vec2 p) { return p.x < 40; };
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Down:
          stick.Down(s.finger, s.at);
          break;
        case Step::Move:
          stick.Move(s.finger, s.at);
          break;
        case Step::Up:
          stick.Up(s.finger);
          break;
        case Step::CancelAll:
          stick.CancelAll();
          break;
      }
    }
    // Only the state after the last step is compared, so a row shows what a whole sequence leaves
    // behind.
    EXPECT_EQ(stick.Held(), c.held);
    EXPECT_NEAR(stick.Axes().x, c.axes.x, 1e-5f);
    EXPECT_NEAR(stick.Axes().y, c.axes.y, 1e-5f);
    OnScreenStick drawn = stick.State();
    EXPECT_EQ(drawn.held, c.held);
    EXPECT_FLOAT_EQ(drawn.radius, kR);
    EXPECT_NEAR(drawn.center.x, c.center.x, 1e-4f);
    EXPECT_NEAR(drawn.center.y, c.center.y, 1e-4f);
    // The knob sits at the axes' offset from the centre.
    EXPECT_NEAR(drawn.knob.x, c.center.x + c.axes.x * kR, 1e-3f);
    // With an axis of 0.5 and a centre at 100 the knob is drawn at 100 + 0.5 * 24 = 112. Past the
    // rim the axes stop at length 1, so a finger 72 px away still leaves the knob 24 px from the
    // centre.
    EXPECT_NEAR(drawn.knob.y, c.center.y + c.axes.y * kR, 1e-3f);
  }
}

TEST(TouchStick, RadiusFollowsTheDrawableAndTurningItOffLetsGo) {
  TouchStick stick;
  stick.SetEnabled(true);
  stick.SetDrawableSize(1170, 2532);  // a phone at three pixels a point
  // The short side is 1170, and 0.12 of it is 140.4.
  EXPECT_NEAR(stick.Radius(), 140.4f, 1e-3f);
  stick.SetDrawableSize(0, -5);  // a page not laid out yet
  // Axes are travel measured in radii, so the radius has to stay above zero even for an empty or
  // negative size.
  EXPECT_GT(stick.Radius(), 0);
  stick.SetDrawableSize(1170, 2532);
  stick.Down(3, {500, 400});
  // 70.2 px is half of the 140.4 px radius, hence an axis of 0.5.
  stick.Move(3, {500 + 70.2f, 400});
  EXPECT_NEAR(stick.Axes().x, 0.5f, 1e-4f);
  // Finger 3 never sends an Up, so switching off must itself drop the hold.
  stick.SetEnabled(false);
  EXPECT_FALSE(stick.Held());
  stick.SetEnabled(true);
  EXPECT_FALSE(stick.Held()) << "a finger held while it was off does not steer when it comes back";
  EXPECT_EQ(stick.Axes(), Vec2(0, 0));
}

}  // namespace
}  // namespace tp
