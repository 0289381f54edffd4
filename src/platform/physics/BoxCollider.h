#pragma once
#include "platform/physics/Collider.h"

namespace tp {

// An oriented box: `size` along the object's local axes, scaled by its lossy scale.
class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};

  WorldShape ComputeShape() const override;
};

}  // namespace tp
