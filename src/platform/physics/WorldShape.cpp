/*
 * Builds oriented boxes and capsules in world space and answers overlap, ray and push-out queries
 * on them. Overlap, Raycast and PushOut pick a routine by kind; capsule pairs reduce to the
 * distance between two core segments, and box-capsule pairs to the distance from a segment to the
 * box, compared with the radii. Box distances and ray tests are worked in the box's own frame,
 * where its faces are axis-aligned. The ray and push outputs hold a result only when the function
 * returns true.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tp {

WorldShape WorldShape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = center;
  s.axis[0] = rotation * Vec3(1, 0, 0);
  s.axis[1] = rotation * Vec3(0, 1, 0);
  s.axis[2] = rotation * Vec3(0, 0, 1);
  // Half extents must not be negative, because ClosestPointOnBox clamps between -half and half.
  s.half = glm::abs(halfExtents);
  return s;
}

WorldShape WorldShape::Capsule(const Vec3& a, const Vec3& b, float radius) {
  WorldShape s;
  s.kind = Kind::Capsule;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = std::abs(radius);
  return s;
}

Aabb WorldShape::Bounds() const {
  if (kind == Kind::Capsule) return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
  // Each world extent sums what the three axes reach that way: half extents of 1 turned 45 degrees
  // about z give x = 0.707 + 0.707 = 1.414.
  Vec3 e = glm::abs(axis[0]) * half.x + glm::abs(axis[1]) * half.y + glm::abs(axis[2]) * half.z;
  return {center - e, center + e};
}

// Moves the fields of both kinds, so kind needs no check.
WorldShape WorldShape::Translated(const Vec3& d) const {
  WorldShape s = *this;
  s.center += d;
  s.a += d;
  s.b += d;
  return s;
}

namespace geom {
namespace {

constexpr float kEps = 1e-6f;

Vec3 ToLocal(const WorldShape& box, const Vec3& p) {
  Vec3 d = p - box.center;
  // The axes are orthonormal, so three dot products undo the rotation.
  return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
  // Separating axes: 3 + 3 face normals and 9 edge cross products.
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // r holds b's axes in a's frame, so the tests below need only r, t and the half extents.
      r[i][j] = glm::dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::abs(r[i][j]) + kEps;  // keeps near-parallel edge axes from being degenerate
    }
  Vec3 d = b.center - a.center;
  float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
  const float* ha = &a.half.x;
  const float* hb = &b.half.x;
  for (int i = 0; i < 3; ++i) {
    float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    // The boxes are apart once the centre distance along the axis exceeds both reaches; equality
    // still counts as touching.
    if (std::abs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // On the axis a.axis[i] x b.axis[j], edges i and j have no reach of their own, so only the
      // other two half extents of each box count.
      float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Takes the nearer root of t*t + 2*b*t + cc = 0, which needs a unit dir. With c at zero, radius 1,
// o = (0, 0, -3) and dir = +z: b = -3, cc = 8, disc = 1, t = 2.
bool RaySphere(const Vec3& c, float radius, const Vec3& o, const Vec3& dir, float& t) {
  Vec3 m = o - c;
  float b = glm::dot(m, dir);
  float cc = glm::dot(m, m) - radius * radius;
  if (cc > 0 && b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  // The nearer root is negative when the origin is inside the sphere, so that is no hit.
  return t >= 0;
}

bool RayBox(const WorldShape& box, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
            Vec3& normal) {
  Vec3 o = ToLocal(box, origin);
  Vec3 d{glm::dot(dir, box.axis[0]), glm::dot(dir, box.axis[1]), glm::dot(dir, box.axis[2])};
  const float* h = &box.half.x;
  if (std::abs(o.x) < h[0] && std::abs(o.y) < h[1] && std::abs(o.z) < h[2]) return false;  // starts inside
  float tmin = 0, tmax = std::numeric_limits<float>::infinity();
  int entry = -1;
  float entrySign = 0;
  // Each slab narrows [tmin, tmax], the stretch of ray inside all slabs so far; an empty stretch
  // is a miss. With half 1, o.x = -3 and d.x = 1 the x slab gives 2 to 4, and the normal is
  // -axis[0].
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to the slab never crosses its planes: it misses if outside and is not limited
    // if within. This also avoids dividing by almost zero.
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 >= tmin) {
      tmin = t1;
      entry = i;
      entrySign = d[i] > 0 ? -1.0f : 1.0f;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (tmin > maxDistance) return false;
  distance = tmin;
  // entry stays -1 when no slab is entered at or after the origin; the normal then faces back
  // along the ray.
  normal = entry >= 0 ? box.axis[entry] * entrySign : -dir;
  return true;
}

bool RayCapsule(const WorldShape& cap, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
                Vec3& normal) {
  float r = cap.radius;
  Vec3 onSeg = ClosestPointOnSegment(origin, cap.a, cap.b);
  // This must come first: an origin in the middle of the capsule can be outside both end spheres
  // and would otherwise hit one of them from within.
  if (glm::dot(origin - onSeg, origin - onSeg) < r * r) return false;  // starts inside
  float best = std::numeric_limits<float>::infinity();
  float t;
  if (RaySphere(cap.a, r, origin, dir, t)) best = std::min(best, t);
  if (RaySphere(cap.b, r, origin, dir, t)) best = std::min(best, t);
  Vec3 axis = cap.b - cap.a;
  float len = glm::length(axis);
  if (len > kEps) {
    Vec3 u = axis / len;
    Vec3 m = origin - cap.a;
    // Dropping the parts along the axis turns the side into a circle problem. dp is shorter than 1
    // for a slanted ray, so A stays in the quadratic.
    Vec3 dp = dir - u * glm::dot(dir, u);
    Vec3 mp = m - u * glm::dot(m, u);
    float A = glm::dot(dp, dp);
    if (A > 1e-12f) {
      float B = glm::dot(mp, dp);
      float C = glm::dot(mp, mp) - r * r;
      float disc = B * B - A * C;
      if (disc >= 0) {
        t = (-B - std::sqrt(disc)) / A;
        float s = glm::dot(m + dir * t, u);
        // Side hits count only between the two ends; beyond them the end spheres decide.
        if (t >= 0 && s >= 0 && s <= len) best = std::min(best, t);
      }
    }
  }
  if (!std::isfinite(best) || best > maxDistance) return false;
  distance = best;
  Vec3 p = origin + dir * best;
  Vec3 n = p - ClosestPointOnSegment(p, cap.a, cap.b);
  float nl = glm::length(n);
  normal = nl > kEps ? n / nl : -dir;
  return true;
}

}  // namespace

Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec3 ab = b - a;
  float l2 = glm::dot(ab, ab);
  // A segment of almost no length is treated as the point a, which avoids dividing by zero.
  if (l2 < 1e-12f) return a;
  float t = std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f);
  return a + ab * t;
}

// Finds the closest points of the two endless lines, then clamps to the segments. The near-zero
// length cases come first because a and e are divisors.
float SegmentSegmentDistSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) {
    c1 = p1;
    c2 = p2;
    return glm::dot(c1 - c2, c1 - c2);
  }
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel lines have no single closest pair, so s starts at 0 and t follows from it.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment, so s is solved again for that end.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return glm::dot(c1 - c2, c1 - c2);
}

Vec3 ClosestPointOnBox(const WorldShape& box, const Vec3& p) {
  Vec3 l = ToLocal(box, p);
  Vec3 q = box.center;
  for (int i = 0; i < 3; ++i) q += box.axis[i] * std::clamp(l[i], -box.half[i], box.half[i]);
  return q;
}

float SegmentBoxDistSq(const WorldShape& box, const Vec3& a, const Vec3& b, Vec3& onSegment, Vec3& onBox) {
  // The squared distance along the segment is convex and piecewise quadratic, with pieces
  // bounded where the segment crosses a slab plane: minimise each piece exactly.
  Vec3 l0 = ToLocal(box, a);
  Vec3 ab = b - a;
  Vec3 d{glm::dot(ab, box.axis[0]), glm::dot(ab, box.axis[1]), glm::dot(ab, box.axis[2])};
  std::array<float, 8> cuts{};
  int n = 0;
  cuts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) continue;
    for (float side : {-box.half[i], box.half[i]}) {
      // Where the segment crosses this face plane. Between neighbouring cuts each coordinate stays
      // below, within or above its slab.
      float t = (side - l0[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  cuts[n++] = 1;
  for (int i = 1; i < n; ++i)  // at most eight values
    for (int k = i; k > 0 && cuts[k - 1] > cuts[k]; --k) std::swap(cuts[k - 1], cuts[k]);
  auto excessSq = [&](float t) {
    float s = 0;
    for (int i = 0; i < 3; ++i) {
      float v = l0[i] + d[i] * t;
      float e = v > box.half[i] ? v - box.half[i] : (v < -box.half[i] ? v + box.half[i] : 0.0f);
      s += e * e;
    }
    return s;
  };
  float bestT = 0, best = excessSq(0);
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = cuts[k], t1 = cuts[k + 1];
    // The midpoint tells which side of each slab the whole piece is on, clear of the ambiguous
    // cuts.
    float tm = (t0 + t1) * 0.5f;
    float A = 0, B = 0;
    for (int i = 0; i < 3; ++i) {
      float v = l0[i] + d[i] * tm;
      float e0 = v > box.half[i] ? l0[i] - box.half[i] : (v < -box.half[i] ? l0[i] + box.half[i] : 0.0f);
      if (std::abs(v) <= box.half[i]) continue;  // inside this slab over the whole piece
      A += d[i] * d[i];
      B += 2 * e0 * d[i];
    }
    // The piece is A*t*t + B*t plus a constant, lowest at -B / (2 * A). With half 1 and a segment
    // from (-2, 2, 0) to (2, 2, 0) in box space, the first piece has A = 16, B = -8, so t = 0.25
    // and the squared distance is 1.
    float t = A > 1e-12f ? std::clamp(-B / (2 * A), t0, t1) : t1;
    for (float c : {t, t1}) {
      float f = excessSq(c);
      if (f < best) {
        best = f;
        bestT = c;
      }
    }
  }
  onSegment = a + ab * bestT;
  onBox = ClosestPointOnBox(box, onSegment);
  return best;
}

bool Overlap(const WorldShape& s, const WorldShape& t) {
  if (s.kind == WorldShape::Kind::Box && t.kind == WorldShape::Kind::Box) return BoxBox(s, t);
  if (s.kind == WorldShape::Kind::Capsule && t.kind == WorldShape::Kind::Capsule) {
    Vec3 c1, c2;
    float r = s.radius + t.radius;
    if (s.a == s.b && t.a == t.b) return glm::dot(s.a - t.a, s.a - t.a) <= r * r;  // two spheres
    return SegmentSegmentDistSq(s.a, s.b, t.a, t.b, c1, c2) <= r * r;
  }
  // Just one of the two is a box here, so the argument order does not matter.
  const WorldShape& box = s.kind == WorldShape::Kind::Box ? s : t;
  const WorldShape& cap = s.kind == WorldShape::Kind::Box ? t : s;
  Vec3 p, q;
  return SegmentBoxDistSq(box, cap.a, cap.b, p, q) <= cap.radius * cap.radius;
}

bool Raycast(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
             Vec3& normal) {
  return s.kind == WorldShape::Kind::Box ? RayBox(s, origin, dir, maxDistance, distance, normal)
                                         : RayCapsule(s, origin, dir, maxDistance, distance, normal);
}

// `capsule` must be of the capsule kind, as its a, b and radius are read directly.
bool PushOut(const WorldShape& capsule, const WorldShape& solid, float clearance, Vec3& push) {
  const float need = capsule.radius + clearance;
  if (solid.kind == WorldShape::Kind::Capsule) {
    Vec3 c1, c2;
    float total = need + solid.radius;
    float dsq = SegmentSegmentDistSq(capsule.a, capsule.b, solid.a, solid.b, c1, c2);
    if (dsq >= total * total) return false;
    float dist = std::sqrt(dsq);
    Vec3 n = dist > kEps ? (c1 - c2) / dist : Vec3(0, 1, 0);  // centred exactly: any way out will do
    push = n * (total - dist);
    return true;
  }
  Vec3 onSeg, onBox;
  float dsq = SegmentBoxDistSq(solid, capsule.a, capsule.b, onSeg, onBox);
  if (dsq >= need * need) return false;
  if (dsq > kEps * kEps) {
    float dist = std::sqrt(dsq);
    // Radius 0.5, clearance 0.1 and distance 0.4 give a push of 0.2, away from the box.
    push = (onSeg - onBox) / dist * (need - dist);
    return true;
  }
  // The core segment reaches into the box: leave through the face that needs the least travel.
  float bestAmount = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    float sa = glm::dot(capsule.a - solid.center, solid.axis[i]);
    float sb = glm::dot(capsule.b - solid.center, solid.axis[i]);
    // The lowest end must clear the upper face, and the highest end the lower one. With half 1,
    // need 0.5, sa 0.8 and sb 2, up is 0.7 and down is 3.5.
    float up = solid.half[i] + need - std::min(sa, sb);
    float down = solid.half[i] + need + std::max(sa, sb);
    if (up < bestAmount) {
      bestAmount = up;
      push = solid.axis[i] * up;
    }
    if (down < bestAmount) {
      bestAmount = down;
      push = -solid.axis[i] * down;
    }
  }
  return true;
}

}  // namespace geom
}  // namespace tp
