#pragma once
#include "platform/physics/Collider.h"

namespace tp {

// A sphere; under a non-uniform scale it stays round, sized by the largest axis.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  WorldShape ComputeShape() const override;

 protected:
  ShapeFields Fields() const override { return {radius, 0, 0, 0}; }
};

}  // namespace tp
