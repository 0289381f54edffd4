// Particles (camera-facing billboards) and polylines (camera-facing ribbons).
#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/gl/GlRenderer.h"

namespace tp {

namespace {
Vec3 CameraRight(const CameraView& v) { return glm::normalize(Vec3{v.view[0][0], v.view[1][0], v.view[2][0]}); }
Vec3 CameraUp(const CameraView& v) { return glm::normalize(Vec3{v.view[0][1], v.view[1][1], v.view[2][1]}); }
}  // namespace

void GlRenderer::DrawParticles(Engine& engine, const CameraView& view) {
  (void)engine;
  sprite_.Use();
  SetSeaUniforms(sprite_, spriteU_.sea, view, true);
  sprite_.Set(spriteU_.viewProj, view.viewProjection);
  sprite_.Set(spriteU_.tex, 0);
  const Vec3 right = CameraRight(view), up = CameraUp(view);
  for (Renderer* r : RenderWorld::Get().Renderers()) {
    if (r->Kind() != RenderKind::Particles || !Visible(r->GetSceneObject(), view)) continue;
    auto* fx = static_cast<ParticleEffect*>(r);
    if (fx->Particles().empty()) continue;
    const GlTexture* tex = TextureFor(fx->DrawMaterial().mainTexture);
    // Without a texture a particle is a soft round dot rather than a hard square.
    sprite_.Set(spriteU_.round, tex ? 0.0f : 1.0f);
    (tex ? tex : &white_)->Bind(0);
    for (const ParticleEffect::Particle& p : fx->Particles()) {
      float h = fx->SizeOf(p) * 0.5f;
      Color c = fx->ColorOf(p);
      Vec3 rx = right * h, uy = up * h;
      batch_.AddQuad({p.position - rx - uy, p.position + rx - uy, p.position + rx + uy, p.position - rx + uy},
                     {c.r, c.g, c.b, c.a});
    }
    batch_.Flush();
    ++stats_.particles;
  }
  sprite_.Set(spriteU_.round, 0.0f);
}

void GlRenderer::DrawLines(Engine& engine, const CameraView& view) {
  (void)engine;
  sprite_.Use();
  SetSeaUniforms(sprite_, spriteU_.sea, view, true);
  sprite_.Set(spriteU_.viewProj, view.viewProjection);
  sprite_.Set(spriteU_.tex, 0);
  sprite_.Set(spriteU_.round, 0.0f);
  white_.Bind(0);
  for (Renderer* r : RenderWorld::Get().Renderers()) {
    if (r->Kind() != RenderKind::Line || !Visible(r->GetSceneObject(), view)) continue;
    auto* line = static_cast<LineRenderer*>(r);
    std::vector<Vec3>& pts = linePoints_;
    line->WorldPositions(pts);
    if (line->loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) continue;
    Color c = line->DrawMaterial().color;
    Vec4 color{c.r, c.g, c.b, c.a};
    float half = std::max(line->width, 0.0f) * 0.5f;
    // Each point gets a side vector across the line and towards neither end, so the strip
    // keeps its width through corners and faces the camera.
    std::vector<Vec3>& side = lineSides_;
    side.resize(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      Vec3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < pts.size() ? i + 1 : i];
      Vec3 tangent = next - prev;
      if (glm::length(tangent) < 1e-6f) tangent = CameraRight(view);
      Vec3 toCamera = view.position - pts[i];
      Vec3 s = glm::cross(glm::normalize(tangent), toCamera);
      side[i] = glm::length(s) > 1e-6f ? glm::normalize(s) * half : CameraUp(view) * half;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      if (glm::length(pts[i + 1] - pts[i]) < 1e-6f) continue;
      batch_.AddQuad({pts[i] - side[i], pts[i + 1] - side[i + 1], pts[i + 1] + side[i + 1], pts[i] + side[i]}, color);
    }
    batch_.Flush();
    ++stats_.lines;
  }
}

}  // namespace tp
