/*
 * Builds the collider's world sphere from its pose; negative radius or scale counts by magnitude.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace tp {

WorldShape SphereCollider::ComputeShape() const {
  Pose p = WorldPose();
  Vec3 s = glm::abs(p.scale);
  return WorldShape::Sphere(p.origin, std::abs(radius) * std::max({s.x, s.y, s.z}));
}

}  // namespace tp
