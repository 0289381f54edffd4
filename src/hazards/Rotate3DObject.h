#pragma once
#include "platform/core/Component.h"

namespace tp {

// Spins its object about its own up axis.
class Rotate3DObject : public Component {
 public:
  void Update() override;

  float Speed = 0;  // degrees per second
  bool isClockWise = false;
};

}  // namespace tp
