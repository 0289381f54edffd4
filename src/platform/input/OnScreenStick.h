#pragma once
#include "platform/core/MathTypes.h"

namespace tp {

// The on-screen stick as it should be drawn (pixels, origin bottom-left).
struct OnScreenStick {
  bool held = false;
  Vec2 center{0, 0};
  Vec2 knob{0, 0};
  float radius = 0;
};

}  // namespace tp
