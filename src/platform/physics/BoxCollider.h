#pragma once
#include "platform/physics/Collider.h"

namespace tp {

// An oriented box: `size` along the object's local axes, scaled by its lossy scale.
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};

  WorldShape ComputeShape() const override;

 protected:
  ShapeFields Fields() const override { return {size.x, size.y, size.z, 0}; }
};

}  // namespace tp
