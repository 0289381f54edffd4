// Cameras, lit meshes and skinned characters.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/gl/GlRenderer.h"

namespace tp {

namespace {
// The six clip planes of a view-projection (left, right, bottom, top, near, far).
void FrustumPlanes(CameraView& v) {
  const Mat4 t = glm::transpose(v.viewProjection);
  for (int i = 0; i < 3; ++i) {
    v.planes[2 * i] = t[3] + t[i];
    v.planes[2 * i + 1] = t[3] - t[i];
  }
  for (Vec4& p : v.planes) {
    const float len = glm::length(Vec3(p));
    if (len > 1e-12f) p /= len;
  }
}
}  // namespace

const GlMesh* GlRenderer::MeshInView(MeshShape shape, const Mat4& model, const CameraView& view) const {
  const GlMesh& full = Shape(shape);
  // A bounding sphere: the mesh's radius under the largest scale of the model matrix.
  const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  const float radius = full.Radius() * scale;
  const Vec3 centre(model[3]);
  // Off-screen meshes would cost a software rasteriser their whole vertex work for nothing.
  for (const Vec4& p : view.planes)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return nullptr;
  // A resting frame draws again only where something changed.
  if (clipping_ && !MeshRect(view, full, model).Meets(clip_)) return nullptr;
  const auto round = roundShapes_.find(static_cast<int>(shape));
  if (round == roundShapes_.end()) return &full;
  const float w = (view.viewProjection * Vec4(centre, 1)).w;
  if (w <= 1e-4f) return &full;
  const float pixels = RoundPixels(model, view.projection, w, view.height);
  for (size_t i = 0; i < round->second.size(); ++i)
    if (pixels < kRoundLevels[i].upTo) return round->second[i].get();
  return &full;
}

float GlRenderer::RoundPixels(const Mat4& model, const Mat4& projection, float w, int height) {
  const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  return 0.5f * scale * projection[1][1] * 0.5f * static_cast<float>(height) / w;
}

void GlRenderer::CollectCameras(Engine& engine, int width, int height) {
  std::vector<CameraView>& out = cameras_;
  out.clear();
  (void)engine;
  Camera::AllCameras(cameraList_);
  for (Camera* c : cameraList_) {
    CameraView v;
    v.view = c->ViewMatrix();
    v.projection = c->ProjectionMatrix();
    v.viewProjection = v.projection * v.view;
    const Transform& t = c->GetTransform();
    v.position = t.Position();
    v.forward = t.Forward();
    v.up = t.Up();
    Vec4 r = c->PixelRect();
    v.x = static_cast<int>(r.x);
    v.y = static_cast<int>(r.y);
    v.width = std::max(1, static_cast<int>(r.z));
    v.height = std::max(1, static_cast<int>(r.w));
    v.clearColor = c->clearFlags == CameraClearFlags::SolidColor;
    v.clearDepth = c->clearFlags != CameraClearFlags::Nothing;
    v.background = {c->backgroundColor.r, c->backgroundColor.g, c->backgroundColor.b, 1};
    v.cullingMask = c->cullingMask.value;
    v.depth = c->depth;
    v.sea = c == Camera::Main();
    v.overInterface = c->drawOverInterface;
    v.after = c->drawAfter.Get();
    FrustumPlanes(v);
    out.push_back(v);
  }
  if (out.empty()) {
    // No camera in the scene: a side view of the origin, so something still shows.
    CameraView v;
    v.position = {-15, 1, 0};
    v.forward = {1, 0, 0};
    v.view = glm::lookAtLH(v.position, v.position + v.forward, Vec3{0, 1, 0});
    v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(width) / static_cast<float>(height),
                                         0.3f, 1000.0f);
    v.viewProjection = v.projection * v.view;
    v.width = width;
    v.height = height;
    FrustumPlanes(v);
    out.push_back(v);
  }
}

bool GlRenderer::Visible(const SceneObject& o, const CameraView& view) const {
  return o.ActiveInHierarchy() && o.Layer() >= 0 && o.Layer() < 32 && ((view.cullingMask >> o.Layer()) & 1u);
}

namespace {
Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

void GlRenderer::DrawMeshes(Engine& engine, const CameraView& view, bool seeThrough) {
  (void)engine;
  UseMeshPrograms(veil_.renderer != nullptr);
  // What the view's programs share: set on each, the textured one last, which is left in use.
  for (MeshProgram* p : {meshNow_[2], meshNow_[1], meshNow_[0]}) {
    if (!p) continue;
    GlShader& program = p->shader;
    program.Use();
    SetSeaUniforms(program, p->u.sea, view, true);
    program.Set(p->u.viewProj, view.viewProjection);
    program.Set(p->u.lightDir, kSunDirection);
    program.Set(p->u.tex, 0);
    if (veil_.renderer) SetVeilUniforms(*p);
    if (p == meshNow_[2]) {  // its meshes come in world space, each with its colour
      program.Set(p->u.model, Mat4(1));
      program.Set(p->u.normalMatrix, Mat4(1));
      program.Set(p->u.color, Vec4(1));
    }
  }
  // Faces turned away are left out by the stream's own rule (FlushStream); anything else
  // keeps CullBackFaces'.
  const bool streaming = !seeThrough && cullHidden_ && meshNow_[2];
  const float front = FrontSide(view);
  using Item = MeshItem;
  std::vector<Item>& items = meshItems_;
  items.clear();
  for (Renderer* r : RenderWorld::Get().Renderers()) {
    if (r->Kind() != RenderKind::Mesh || !Visible(r->GetSceneObject(), view)) continue;
    auto* mr = static_cast<MeshRenderer*>(r);
    if ((r->DrawMaterial().color.a < 0.999f) != seeThrough || mr == veil_.renderer) continue;
    Mat4 model = mr->ModelMatrix();
    const GlMesh* mesh = MeshInView(mr->shape, model, view);
    if (!mesh) continue;
    float depth = glm::dot(Vec3(model[3]) - view.position, view.forward);
    items.push_back({mr, mesh, model, depth, static_cast<uint32_t>(items.size())});
  }
  // Sorted in place (a stable sort would ask for a buffer every pass); equal depths keep the
  // renderers' order.
  if (!seeThrough) {
    // Near to far, so hidden fragments fail the depth test before they are shaded.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.depth != b.depth ? a.depth < b.depth : a.order < b.order; });
  } else {
    // See-through meshes far to near over the rest, without writing depth.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.depth != b.depth ? a.depth > b.depth : a.order < b.order; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  }
  for (const Item& i : items) {
    const Material& m = i.renderer->DrawMaterial();
    const GlTexture* texture = TextureFor(m.mainTexture);
    ++stats_.meshes;
    if (streaming && !texture && WithinView(view, *i.mesh, i.model)) {
      // In the sorted order, so where two surfaces lie at one depth the later still wins.
      // A closed shape is turned so that its faces seen from outside come out
      // counter-clockwise (CullBackFaces' rule), an open one goes in from both sides.
      const bool closed = i.mesh->Winding() != 0;
      const bool mirrored = glm::determinant(glm::mat3(i.model)) < 0;
      stream_.Add(*i.mesh, i.model, ToVec4(m.color), closed && (i.mesh->Winding() > 0) != mirrored, !closed,
                  front != 0 ? &view.position : nullptr, front);
      ++stats_.streamed;
      continue;
    }
    FlushStream();
    if (!seeThrough) CullBackFaces(*i.mesh, i.model);
    DrawMesh(*i.mesh, i.model, ToVec4(m.color), texture);
  }
  FlushStream();
  NoCulling();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

float GlRenderer::FrontSide(const CameraView& view) {
  // Through a perspective projection a triangle in front of the eye shows its front (counter-
  // clockwise) on the screen when its right-hand normal points to the eye, or the other way
  // round for every triangle at once, as the view's handedness goes: told by one of them.
  const Mat4& p = view.projection;
  if (p[3][3] != 0 || std::fabs(p[2][3]) != 1) return 0;
  const Vec3 a = view.position + view.forward, b = a + glm::cross(view.forward, view.up), c = a + view.up;
  auto screen = [&](const Vec3& q) {
    const Vec4 s = view.viewProjection * Vec4(q, 1);
    return Vec2(s) / s.w;
  };
  const Vec2 sa = screen(a), ab = screen(b) - sa, ac = screen(c) - sa;
  const float area = ab.x * ac.y - ab.y * ac.x;
  const float toward = glm::dot(glm::cross(b - a, c - a), view.position - a);
  if (!(std::fabs(area) > 1e-6f) || !(std::fabs(toward) > 1e-6f)) return 0;
  return (area > 0) == (toward > 0) ? 1.0f : -1.0f;
}

bool GlRenderer::WithinView(const CameraView& view, const GlMesh& mesh, const Mat4& model) {
  // A draw that reaches past the view is clipped, and a software rasteriser then takes all
  // its triangles another way, rounding their edges a little differently: a mesh that needs
  // it would move the outlines of those it went with.
  const Mat4 m = view.viewProjection * model;
  for (int k = 0; k < 8; ++k) {
    const Vec4 p = m * Vec4(mesh.BoundsCorner(k), 1);
    if (!(std::fabs(p.x) < p.w && std::fabs(p.y) < p.w && std::fabs(p.z) < p.w)) return false;
  }
  return true;
}

void GlRenderer::FlushStream() {
  if (stream_.Empty()) return;
  MeshProgram& p = *meshNow_[2];
  if (&p != meshInUse_) {
    p.shader.Use();
    meshInUse_ = &p;
  }
  if (culling_ == 0) glEnable(GL_CULL_FACE);
  if (culling_ != -1) glCullFace(GL_BACK);
  culling_ = -1;
  stats_.triangles += stream_.Triangles();
  ++stats_.draws;
  stream_.Flush();
}

void GlRenderer::CullBackFaces(const GlMesh& mesh, const Mat4& model) {
  // A closed convex shape drawn opaque never shows its far side, which a software rasteriser
  // would still set up and test triangle by triangle. Seen through this projection, faces
  // turning outward by the right-hand rule come out clockwise, unless the model mirrors them.
  int cull = 0;
  if (cullHidden_ && mesh.Winding() != 0) {
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    cull = (mesh.Winding() > 0) != mirrored ? 1 : -1;  // 1: counter-clockwise faces, -1: clockwise
  }
  if (cull == culling_) return;
  if (cull == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    if (culling_ == 0) glEnable(GL_CULL_FACE);
    glCullFace(cull > 0 ? GL_FRONT : GL_BACK);
  }
  culling_ = cull;
}

void GlRenderer::NoCulling() {
  if (culling_ != 0) glDisable(GL_CULL_FACE);
  culling_ = 0;
}

void GlRenderer::DrawSkinned(Engine& engine, const CameraView& view) {
  (void)engine;
  meshInUse_->shader.Use();  // as the meshes of this view
  for (Renderer* r : RenderWorld::Get().Renderers()) {
    if (r->Kind() != RenderKind::SkinnedMesh || !Visible(r->GetSceneObject(), view)) continue;
    auto* sr = static_cast<SkinnedMeshRenderer*>(r);
    const Material& m = sr->DrawMaterial();
    // The dress texture wraps each part of the body.
    const GlTexture* dress = TextureFor(m.mainTexture);
    for (const SkinnedMeshRenderer::Part& part : sr->parts) {
      const Mat4 model = sr->PartMatrix(part);
      if (const GlMesh* mesh = MeshInView(part.shape, model, view)) {
        if (m.color.a >= 0.999f) CullBackFaces(*mesh, model);
        DrawMesh(*mesh, model, ToVec4(m.color), dress);
      }
    }
    ++stats_.skinned;
  }
  NoCulling();
}

}  // namespace tp
