#pragma once
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

namespace tp {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};  // pixels, origin bottom-left like the cameras' screen space
  TouchPhase phase = TouchPhase::Began;
};

// What the backend collected for this frame.
struct InputState {
  std::vector<Touch> touches;
  float horizontal = 0;  // joystick axes, -1..1
  float vertical = 0;
};

}  // namespace tp
