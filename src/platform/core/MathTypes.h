#pragma once
// World conventions, fixed here for the whole engine:
// - left-handed, y up, like the content was authored: +z is forward, +x right of forward;
// - levels are seen from the side, the camera looks along +x, so screen right is -z;
// - Euler angles are degrees; a rotation (x, y, z) turns about z first, then x, then y
//   (q = Ry * Rx * Rz), and angles read back lie in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace math {
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Right{1, 0, 0};

Quat Euler(const Vec3& degrees);
Vec3 ToEuler(const Quat& q);  // degrees, each in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation that turns +z onto `forward` with +y as close to `up` as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);   // t clamped to 0..1
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1
float Clamp01(float v);
float DeltaAngle(float current, float target);  // shortest signed difference, degrees
}  // namespace math

}  // namespace tp
