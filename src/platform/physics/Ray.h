#pragma once
#include "platform/core/MathTypes.h"

namespace tp {

class Collider;

// A half-line; `direction` is unit length when made by a camera or Physics.
struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The first collider a ray met. `collider` is valid for the frame the cast was made in.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
};

}  // namespace tp
