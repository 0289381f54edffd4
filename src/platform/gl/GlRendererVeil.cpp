// A see-through sheet folded into what lies behind it. The water body in front of the scene is
// such a sheet over most of the screen: blended as a pass of its own it cost a software
// rasteriser about as much as the backdrop. Folded, what lies behind it takes on its colour
// as it is drawn: the backdrop in its vertex colours, split along the sheet's edges, and the
// meshes per vertex, as the sea's own tint is.
#include <algorithm>
#include <cmath>

#include "platform/gl/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShape.h"
#include "platform/render/RenderWorld.h"

namespace tp {

namespace {
// The light the mesh program gives a vertex facing `n` (kMeshVertex's Light).
Vec3 Light(const Vec3& n, const Vec3& sun) {
  const float diffuse = std::max(glm::dot(n, -sun), 0.0f);
  const Vec3 ambient = glm::mix(Vec3(0.32f, 0.34f, 0.40f), Vec3(0.55f, 0.62f, 0.70f), n.y * 0.5f + 0.5f);
  return ambient + 0.75f * diffuse;
}
}  // namespace

void GlRenderer::FindVeil(const CameraView& view) {
  veil_ = {};
  if (!foldVeils_ || veiledState_ != 2) return;
  for (Renderer* r : RenderWorld::Get().Renderers()) {
    if (r->Kind() != RenderKind::Mesh || !Visible(r->GetSceneObject(), view)) continue;
    const auto* mr = static_cast<const MeshRenderer*>(r);
    const Material& m = r->DrawMaterial();
    if (!mr->veil || mr->shape != MeshShape::Quad || m.mainTexture || m.color.a >= 0.999f || m.color.a <= 0) continue;
    const Mat4 model = mr->ModelMatrix();
    // In the view at all (the whole view: every part of a resting frame folds it alike).
    const float radius =
        Shape(MeshShape::Quad).Radius() *
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const Vec3 centre(model[3]);
    if (std::any_of(std::begin(view.planes), std::end(view.planes),
                    [&](const Vec4& p) { return glm::dot(Vec3(p), centre) + p.w < -radius; }))
      continue;
    // From the sheet's (u, v, 1) to clip x, y, w; an NDC point (x, y, 1) is that over w, so
    // the inverse takes it back to (u, v, 1) / w.
    const Mat4 pm = view.viewProjection * model;
    const glm::mat3 toClip(Vec3(pm[0][0], pm[0][1], pm[0][3]), Vec3(pm[1][0], pm[1][1], pm[1][3]),
                           Vec3(pm[3][0], pm[3][1], pm[3][3]));
    if (std::fabs(glm::determinant(toClip)) < 1e-9f) return;  // seen edge on: drawn as it is
    const Vec3 corners[4] = {{-0.5f, -0.5f, 1}, {0.5f, -0.5f, 1}, {0.5f, 0.5f, 1}, {-0.5f, 0.5f, 1}};
    Vec2 onScreen[3];
    for (int i = 0; i < 3; ++i) {
      const Vec3 c = toClip * corners[i];
      if (c.z <= 0) return;  // reaching behind the eye: drawn as it is
      onScreen[i] = Vec2(c) / c.z;
    }
    // The side the view sees, as GL decides it: the corners' winding on the screen.
    const Vec2 e1 = onScreen[1] - onScreen[0], e2 = onScreen[2] - onScreen[0];
    const bool front = e1.x * e2.y - e1.y * e2.x > 0;
    const Vec3 normal = glm::normalize(Vec3(glm::transpose(glm::inverse(model)) * Vec4(0, 0, -1, 0)));
    const Vec3 light = Light(front ? normal : -normal, kSunDirection);
    // Each corner's colour as the mesh program shades it: lit, then the sea's tint.
    Vec3 q[4];
    for (int i = 0; i < 4; ++i) {
      const Vec3 world(model * Vec4(corners[i].x, corners[i].y, 0, 1));
      float fog = 0;
      Vec3 water(0);
      if (sea_.enabled) {
        const float depth = sea_.surfaceHeight - world.y;
        const float dist = glm::length(world - view.position);
        fog = depth <= 0 ? 0 : std::clamp(0.12f + depth * 0.035f + dist * 0.012f, 0.0f, 0.85f);
        water = glm::mix(sea_.shallow, sea_.deep, std::clamp(depth / 18.0f, 0.0f, 1.0f));
      }
      q[i] = Vec3(m.color.r, m.color.g, m.color.b) * light * (1 - fog) + water * fog;
    }
    // Folded only when its colour changes evenly across it (the water's runs top to bottom):
    // then both its triangles agree and one plane of colour is exact.
    const Vec3 bend = q[0] + q[2] - q[1] - q[3];
    if (std::max({std::fabs(bend.x), std::fabs(bend.y), std::fabs(bend.z)}) > 1.0f / 512) return;
    veil_.renderer = mr;
    ++stats_.veils;
    veil_.alpha = m.color.a;
    veil_.ray = glm::inverse(toClip);
    veil_.color = glm::mat3(0.5f * (q[1] + q[2] - q[0] - q[3]), 0.5f * (q[2] + q[3] - q[0] - q[1]),
                            0.25f * (q[0] + q[1] + q[2] + q[3]));
    // NDC z is clip z over w, and (u, v, 1) / w has a w of one.
    veil_.clipZ = Vec3(pm[0][2], pm[1][2], pm[3][2]);
    // The sheet on the screen: in front of the eye, and inside each of its four edges.
    auto row = [&](int i) { return Vec3(veil_.ray[0][i], veil_.ray[1][i], veil_.ray[2][i]); };
    const Vec3 ru = row(0), rv = row(1), rw = row(2);
    veil_.edges[0] = rw;
    veil_.edges[1] = 0.5f * rw - ru;
    veil_.edges[2] = 0.5f * rw + ru;
    veil_.edges[3] = 0.5f * rw - rv;
    veil_.edges[4] = 0.5f * rw + rv;
    return;
  }
}

void GlRenderer::SetVeilUniforms(MeshProgram& p) {
  p.shader.Set(p.u.veil.alpha, veil_.alpha);
  p.shader.Set(p.u.veil.ray, veil_.ray);
  p.shader.Set(p.u.veil.color, veil_.color);
  p.shader.Set(p.u.veil.clipZ, veil_.clipZ);
}

void GlRenderer::FoldVeil(std::vector<SpriteVertex>& triangles) {
  if (!veil_.renderer) return;
  // Each triangle is cut along the sheet's edges it crosses; the pieces inside all of them
  // take on its colour at their corners. The backdrop lies behind everything, so behind the
  // sheet wherever they meet, and its colours run evenly across the screen, so the pieces
  // draw what the blended sheet drew.
  auto side = [](const Vec3& edge, const SpriteVertex& p) {
    return glm::dot(edge, Vec3(p.position.x, p.position.y, 1));
  };
  auto between = [](const SpriteVertex& a, const SpriteVertex& b, float t) {
    return SpriteVertex{glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t), glm::mix(a.color, b.color, t)};
  };
  std::vector<SpriteVertex>& out = veilScratch_;
  out.clear();
  using Piece = std::vector<SpriteVertex>;
  Piece& inside = veilPiece_[0];
  Piece& next = veilPiece_[1];
  Piece& outside = veilPiece_[2];
  auto emit = [&out](const Piece& p, auto&& color) {
    for (size_t i = 1; i + 1 < p.size(); ++i)
      for (const SpriteVertex* v : {&p[0], &p[i], &p[i + 1]}) out.push_back(color(*v));
  };
  auto same = [](const SpriteVertex& v) { return v; };
  auto veiled = [this](SpriteVertex v) {
    const Vec3 r = veil_.ray * Vec3(v.position.x, v.position.y, 1);
    const Vec3 q = veil_.color * r / r.z;
    v.color = Vec4(glm::mix(Vec3(v.color), q, veil_.alpha), v.color.a);
    return v;
  };
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    inside.assign(triangles.begin() + static_cast<std::ptrdiff_t>(t),
                  triangles.begin() + static_cast<std::ptrdiff_t>(t + 3));
    for (const Vec3& edge : veil_.edges) {
      next.clear();
      outside.clear();
      for (size_t i = 0; i < inside.size(); ++i) {
        const SpriteVertex &a = inside[i], &b = inside[(i + 1) % inside.size()];
        const float da = side(edge, a), db = side(edge, b);
        (da >= 0 ? next : outside).push_back(a);
        if ((da >= 0) != (db >= 0)) {
          const SpriteVertex cut = between(a, b, da / (da - db));
          next.push_back(cut);
          outside.push_back(cut);
        }
      }
      if (outside.size() >= 3) emit(outside, same);
      std::swap(inside, next);
      if (inside.size() < 3) break;
    }
    if (inside.size() >= 3) emit(inside, veiled);
  }
  std::swap(triangles, out);
}

}  // namespace tp
