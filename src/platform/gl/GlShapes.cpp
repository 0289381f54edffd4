#include "platform/gl/GlShapes.h"

#include <cmath>

namespace tp {

namespace {
constexpr float kPi = 3.14159265358979f;

void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution about y: `profile` gives (radius, y, normal-in-profile) per ring.
struct Ring {
  float radius, y;
  Vec2 normal;  // (outwards, up)
  float v;
};

void AddLathe(MeshData& m, const std::vector<Ring>& rings, int segments) {
  auto base = static_cast<uint32_t>(m.vertices.size());
  for (const Ring& r : rings) {
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float a = u * 2 * kPi;
      Vec3 dir{std::cos(a), 0, std::sin(a)};
      Vec3 n = glm::normalize(Vec3{dir.x * r.normal.x, r.normal.y, dir.z * r.normal.x} + Vec3{0, 1e-6f, 0});
      m.vertices.push_back({{dir.x * r.radius, r.y, dir.z * r.radius}, n, {u, r.v}});
    }
  }
  auto stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = base + i * stride + s, b = a + stride;
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
}

void AddDisc(MeshData& m, float y, float radius, float ny, int segments) {
  auto centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
    m.vertices.push_back({{std::cos(a) * radius, y, std::sin(a) * radius},
                          {0, ny, 0},
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}
}  // namespace

MeshData GlShapes::Box() {
  MeshData m;
  const float h = 0.5f;
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  return m;
}

MeshData GlShapes::Sphere(int segments, int rings) {
  MeshData m;
  std::vector<Ring> rs;
  for (int i = 0; i <= rings; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rings);
    float phi = -kPi / 2 + t * kPi;
    rs.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}, t});
  }
  AddLathe(m, rs, segments);
  return m;
}

MeshData GlShapes::Capsule(int segments, int rings) {
  MeshData m;
  std::vector<Ring> rs;
  int half = rings / 2;
  for (int i = 0; i <= half; ++i) {  // bottom cap
    float phi = -kPi / 2 + static_cast<float>(i) / static_cast<float>(half) * (kPi / 2);
    rs.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}, 0});
  }
  for (int i = 0; i <= half; ++i) {  // top cap
    float phi = static_cast<float>(i) / static_cast<float>(half) * (kPi / 2);
    rs.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}, 0});
  }
  for (Ring& r : rs) r.v = (r.y + 1.0f) / 2.0f;
  AddLathe(m, rs, segments);
  return m;
}

MeshData GlShapes::Cylinder(int segments) {
  MeshData m;
  AddLathe(m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, segments);
  AddDisc(m, 1, 0.5f, 1, segments);
  AddDisc(m, -1, 0.5f, -1, segments);
  return m;
}

MeshData GlShapes::Cone(int segments) {
  MeshData m;
  // Side normals lean up by the slope: radius 0.5 over height 1.
  Vec2 n = glm::normalize(Vec2{1.0f, 0.5f});
  AddLathe(m, {{0.5f, -0.5f, n, 0}, {0.0f, 0.5f, n, 1}}, segments);
  AddDisc(m, -0.5f, 0.5f, -1, segments);
  return m;
}

MeshData GlShapes::Plane() {
  MeshData m;
  AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
  return m;
}

int GlShapes::Winding(const MeshData& m) {
  if (m.vertices.empty() || m.indices.size() < 3) return 0;
  Vec3 middle(0);
  for (const MeshVertex& v : m.vertices) middle += v.position;
  middle /= static_cast<float>(m.vertices.size());
  int outward = 0, inward = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 &a = m.vertices[m.indices[i]].position, &b = m.vertices[m.indices[i + 1]].position,
               &c = m.vertices[m.indices[i + 2]].position;
    const Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-12f) continue;  // a sliver at a pole
    const float away = glm::dot(glm::normalize(n), (a + b + c) / 3.0f - middle);
    if (away > 1e-4f)
      ++outward;
    else if (away < -1e-4f)
      ++inward;
    else
      return 0;  // edge on to the middle: flat
  }
  if (outward > 0 && inward == 0) return 1;
  if (inward > 0 && outward == 0) return -1;
  return 0;
}

MeshData GlShapes::Quad() {
  MeshData m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return m;
}

}  // namespace tp
