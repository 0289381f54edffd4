#pragma once

namespace tp {

// The current engine's screen (window drawable or device screen), in pixels.
class Screen {
 public:
  static int Width();
  static int Height();
};

}  // namespace tp
