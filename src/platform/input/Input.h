#pragma once
#include <string_view>
#include <vector>

#include "platform/core/InputState.h"

namespace tp {

// The game's view of this frame's input.
class Input {
 public:
  static int TouchCount();
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& Touches();
  // "Horizontal" or "Vertical"; any other name reads 0.
  static float GetAxis(std::string_view name);
};

}  // namespace tp
