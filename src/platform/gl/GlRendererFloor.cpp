// The sky and sea backdrop stops where an opaque floor covers the bottom of the view: the sand
// of a level is a quarter of the screen that a software rasteriser would otherwise shade
// twice, once as sea and once as sand.
#include <algorithm>
#include <array>

#include "platform/gl/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShape.h"
#include "platform/render/RenderWorld.h"

namespace tp {

float GlRenderer::FloorCover(const Mat4& viewProjection, const Mat4& model) {
  const Mat4 m = viewProjection * model;
  const std::array<Vec4, 4> corners{m * Vec4(-5, 0, -5, 1), m * Vec4(5, 0, -5, 1), m * Vec4(5, 0, 5, 1),
                                    m * Vec4(-5, 0, 5, 1)};
  // Cut to the depth the view draws (in front of the near plane, short of the far one): what
  // lies beyond either covers nothing.
  std::array<Vec4, 8> a{}, b{};
  size_t n = 0;
  for (const Vec4& c : corners) a[n++] = c;
  for (const int sign : {1, -1}) {
    size_t k = 0;
    auto inside = [sign](const Vec4& p) { return p.w + static_cast<float>(sign) * p.z; };
    for (size_t i = 0; i < n; ++i) {
      const Vec4 &p = a[i], &q = a[(i + 1) % n];
      const float dp = inside(p), dq = inside(q);
      if (dp >= 0) b[k++] = p;
      if ((dp >= 0) != (dq >= 0)) b[k++] = glm::mix(p, q, dp / (dp - dq));
    }
    n = k;
    std::copy(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n), a.begin());
    if (n < 3) return -1;
  }
  // The picture of a convex piece is convex: the strip [-1, 1] x [-1, top] lies inside it when
  // both of its sides do, so each side's reach up from the bottom edge decides.
  auto reach = [&](float x) {
    float lo = 2, hi = -2;
    for (size_t i = 0; i < n; ++i) {
      const Vec4 &p = a[i], &q = a[(i + 1) % n];
      const float px = p.x / p.w, py = p.y / p.w, qx = q.x / q.w, qy = q.y / q.w;
      if ((px - x) * (qx - x) > 0) continue;
      if (px == qx) {  // an edge along the side itself
        lo = std::min({lo, py, qy});
        hi = std::max({hi, py, qy});
        continue;
      }
      const float y = py + (qy - py) * (x - px) / (qx - px);
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    return lo <= -1 ? hi : -1.0f;
  };
  const float top = std::min({reach(-1), reach(1), 1.0f});
  return top > -1 ? top : -1.0f;
}

float GlRenderer::FloorLine(const CameraView& view) const {
  float line = -1;
  if (!trimBackdrop_) return line;
  for (Renderer* r : RenderWorld::Get().Renderers()) {
    if (r->Kind() != RenderKind::Mesh || !Visible(r->GetSceneObject(), view)) continue;
    const auto* mr = static_cast<const MeshRenderer*>(r);
    if (mr->shape != MeshShape::Plane || mr == veil_.renderer || mr->DrawMaterial().color.a < 0.999f) continue;
    const Mat4 model = mr->ModelMatrix();
    // Only a floor this view draws (DrawMeshes asks the same).
    if (!MeshInView(mr->shape, model, view)) continue;
    line = std::max(line, FloorCover(view.viewProjection, model));
  }
  return line;
}

void GlRenderer::CutBelow(std::vector<SpriteVertex>& triangles, float y) {
  std::vector<SpriteVertex>& out = veilScratch_;
  out.clear();
  auto between = [](const SpriteVertex& a, const SpriteVertex& b, float t) {
    return SpriteVertex{glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t), glm::mix(a.color, b.color, t)};
  };
  std::vector<SpriteVertex>& piece = veilPiece_[0];
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    piece.clear();
    for (size_t i = 0; i < 3; ++i) {
      const SpriteVertex &a = triangles[t + i], &b = triangles[t + (i + 1) % 3];
      const float da = a.position.y - y, db = b.position.y - y;
      if (da >= 0) piece.push_back(a);
      if ((da >= 0) != (db >= 0)) piece.push_back(between(a, b, da / (da - db)));
    }
    // The colours run linearly across the screen, so the pieces shade as the whole did.
    for (size_t i = 1; i + 1 < piece.size(); ++i)
      for (const SpriteVertex* v : {&piece[0], &piece[i], &piece[i + 1]}) out.push_back(*v);
  }
  std::swap(triangles, out);
}

}  // namespace tp
