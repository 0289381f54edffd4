/*
 * Reduces a pose and capsule fields to a world segment and a radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace tp {

WorldShape CapsuleCollider::MakeCapsule(const Vec3& origin, const Quat& rotation, const Vec3& scale, float radius,
                                        float height, int direction) {
  int d = std::clamp(direction, 0, 2);  // a bad axis from content falls back to the nearest valid one
  Vec3 s = glm::abs(scale);
  // The wider cross scale wins, keeping the section round: radius 0.5, height 2, scale (1, 2, 3)
  // along y give r 1.5, h 4 and cap centres 0.5 from the origin.
  float radial = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  float r = std::abs(radius) * radial;
  float h = std::max(std::abs(height) * s[d], 2 * r);
  Vec3 unit(0);
  unit[d] = 1;
  Vec3 axis = rotation * unit * (h * 0.5f - r);
  return WorldShape::Capsule(origin - axis, origin + axis, r);
}

WorldShape CapsuleCollider::ComputeShape() const {
  Pose p = WorldPose();
  return MakeCapsule(p.origin, p.rotation, p.scale, radius, height, direction);
}

}  // namespace tp
