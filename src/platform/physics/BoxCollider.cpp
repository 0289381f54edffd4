/*
 * Turns size and scale into half extents, made positive so mirrored scales work.
 */
#include "platform/physics/BoxCollider.h"

namespace tp {

WorldShape BoxCollider::ComputeShape() const {
  Pose p = WorldPose();
  return WorldShape::Box(p.origin, p.rotation, glm::abs(size * p.scale) * 0.5f);
}

}  // namespace tp
