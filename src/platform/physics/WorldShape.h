#pragma once
#include "platform/core/MathTypes.h"

namespace tp {

struct Aabb {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  Aabb Expanded(float by) const { return {min - Vec3(by), max + Vec3(by)}; }
  Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

// A collider's shape in world space. A sphere is a capsule whose segment is a point, so
// every query has only three combinations: box-box, box-capsule, capsule-capsule.
struct WorldShape {
  enum class Kind { Box, Capsule };
  Kind kind = Kind::Capsule;
  // Box: centre, unit axes and half extents (an oriented box).
  Vec3 center{0, 0, 0};
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half{0, 0, 0};
  // Capsule: the core segment a-b and the radius around it.
  Vec3 a{0, 0, 0};
  Vec3 b{0, 0, 0};
  float radius = 0;

  static WorldShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
  static WorldShape Capsule(const Vec3& a, const Vec3& b, float radius);
  static WorldShape Sphere(const Vec3& c, float radius) { return Capsule(c, c, radius); }

  Aabb Bounds() const;
  WorldShape Translated(const Vec3& d) const;
};

namespace geom {

// True when the two closed shapes share a point (touching counts).
bool Overlap(const WorldShape& s, const WorldShape& t);

// Nearest entry of the ray (unit `dir`) into `s` within [0, maxDistance]. A ray that
// starts inside the shape does not hit it, the way the rest of the engine expects.
bool Raycast(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
             Vec3& normal);

// How far and where to push `capsule` so that it keeps at least `clearance` away from
// `solid`. Returns false when it is already that far away.
bool PushOut(const WorldShape& capsule, const WorldShape& solid, float clearance, Vec3& push);

// Building blocks, exposed for the tests.
Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
// Squared distance between segments p1-q1 and p2-q2; c1, c2 receive the closest points.
float SegmentSegmentDistSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2);
Vec3 ClosestPointOnBox(const WorldShape& box, const Vec3& p);
// Squared distance from segment a-b to the box; `onSegment` and `onBox` are the closest points.
float SegmentBoxDistSq(const WorldShape& box, const Vec3& a, const Vec3& b, Vec3& onSegment, Vec3& onBox);

}  // namespace geom
}  // namespace tp
