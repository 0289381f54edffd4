/*
 * Tracks one finger and turns its offset from where it landed into axes and a drawable stick.
 * finger_ is the whole grab state: Down sets it, and Move and Up act on that id alone.
 */
#include "platform/input/TouchStick.h"

#include <algorithm>

namespace tp {

void TouchStick::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) finger_ = -1;
}

// At least 1 each way keeps Radius() above zero, which Axes divides by.
void TouchStick::SetDrawableSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void TouchStick::Down(int finger, Vec2 at) {
  // A new press on the holding finger's id (its up was lost) starts the stick over there.
  if (!enabled_ || (finger_ >= 0 && finger_ != finger)) return;
  // Released before the blocked test, so a refused press leaves the stick free.
  finger_ = -1;
  if (blockedAt && blockedAt(at)) return;
  finger_ = finger;
  start_ = position_ = at;
}

void TouchStick::Move(int finger, Vec2 at) {
  if (finger == finger_) position_ = at;
}

void TouchStick::Up(int finger) {
  if (finger == finger_) finger_ = -1;
}

float TouchStick::Radius() const { return 0.12f * static_cast<float>(std::min(width_, height_)); }

Vec2 TouchStick::Axes() const {
  if (!Held()) return {0, 0};
  Vec2 v = (position_ - start_) / Radius();
  // With radius 100, a 50 pixel drag gives length 0.5 and 300 gives 1.
  float len = glm::length(v);
  return len > 1.0f ? v / len : v;
}

OnScreenStick TouchStick::State() const {
  OnScreenStick s;
  s.radius = Radius();
  s.center = {0.5f * static_cast<float>(width_), 0.18f * static_cast<float>(height_)};
  s.knob = s.center;
  if (Held()) {
    s.held = true;
    s.center = start_;
    s.knob = start_ + Axes() * s.radius;
  }
  return s;
}

}  // namespace tp
