#pragma once
#include "platform/core/Component.h"

namespace tp {

// Spins its object about the world vertical axis at 100 degrees per second, keeping its tilt.
class Rotate : public Component {
 public:
  void Start() override;
  void Update() override;

 private:
  Vec3 angle{0, 0, 0};
};

}  // namespace tp
