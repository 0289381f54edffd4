#pragma once
#include <functional>

#include "platform/core/MathTypes.h"
#include "platform/input/OnScreenStick.h"

namespace tp {

// The floating on-screen stick of joystick mode, fed by any backend's touches: the first
// touch that begins while none holds it (and not where `blockedAt` says no, over a button
// say) takes it; the stick is centred where that touch began and its axes are the finger's
// offset from there over the radius, clamped to the rim. Positions are drawable pixels with
// the origin at the bottom-left.
class TouchStick {
 public:
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  void SetDrawableSize(int width, int height);
  std::function<bool(Vec2)> blockedAt;

  void Down(int finger, Vec2 at);
  void Move(int finger, Vec2 at);
  void Up(int finger);
  // Every finger is gone (focus loss, page hidden): the ups will never arrive.
  void CancelAll() { finger_ = -1; }

  bool Held() const { return enabled_ && finger_ >= 0; }
  float Radius() const;
  // (0, 0) unless held; length at most 1; up is positive.
  Vec2 Axes() const;
  // Where to draw it: at rest low and centred, where a thumb would start.
  OnScreenStick State() const;

 private:
  bool enabled_ = false;
  int finger_ = -1;
  Vec2 start_{0, 0};
  Vec2 position_{0, 0};
  int width_ = 1, height_ = 1;
};

}  // namespace tp
