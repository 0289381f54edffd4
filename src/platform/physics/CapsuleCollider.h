#pragma once
#include "platform/physics/Collider.h"

namespace tp {

// A capsule along one local axis (`direction`: 0 = x, 1 = y, 2 = z). `height` is the
// whole length, caps included; it is never shorter than the diameter.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  WorldShape ComputeShape() const override;

  // Shared with the character mover, which is an upright capsule too.
  static WorldShape MakeCapsule(const Vec3& origin, const Quat& rotation, const Vec3& scale, float radius, float height,
                                int direction);

 protected:
  ShapeFields Fields() const override { return {radius, height, static_cast<float>(direction), 0}; }
};

}  // namespace tp
