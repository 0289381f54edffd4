// Cameras, lit meshes and skinned characters.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/sdl/GlRenderer.h"

namespace tp {

// Cameras are returned, and so drawn, in the order AllCameras gives them. The result is never
// empty, because a default view is added when there is no camera.
std::vector<CameraView> GlRenderer::CollectCameras(Engine& engine, int width, int height) {
  std::vector<CameraView> out;
  (void)engine;
  for (Camera* c : Camera::AllCameras()) {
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
    // Fractions are cut off, and a rectangle thinner than a pixel still gets one: 0.6 becomes 0,
    // then 1.
    v.width = std::max(1, static_cast<int>(r.z));
    v.height = std::max(1, static_cast<int>(r.w));
    v.clearColor = c->clearFlags == CameraClearFlags::SolidColor;
    // A camera that clears depth but not colour draws over the earlier picture without being
    // hidden by it.
    v.clearDepth = c->clearFlags != CameraClearFlags::Nothing;
    v.background = {c->backgroundColor.r, c->backgroundColor.g, c->backgroundColor.b, 1};
    v.cullingMask = c->cullingMask.value;
    v.depth = c->depth;
    out.push_back(v);
  }
  if (out.empty()) {
    // No camera in the scene: a side view of the origin, so something still shows.
    CameraView v;
    v.position = {-15, 1, 0};
    v.forward = {1, 0, 0};
    v.view = glm::lookAtLH(v.position, v.position + v.forward, Vec3{0, 1, 0});
    // Left-handed like the view matrix, with depth running from -1 to 1 as OpenGL expects by
    // default.
    v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(width) / static_cast<float>(height),
                                         0.3f, 1000.0f);
    v.viewProjection = v.projection * v.view;
    v.width = width;
    v.height = height;
    out.push_back(v);
  }
  return out;
}

bool GlRenderer::Visible(const SceneObject& o, const CameraView& view) const {
  // The layer's range is tested before the shift, as a negative or too large shift count is
  // undefined. With mask 8, layer 3 gives 8 >> 3 = 1 and is visible; layer 2 gives 2, whose lowest
  // bit is 0, and is hidden.
  return o.ActiveInHierarchy() && o.Layer() >= 0 && o.Layer() < 32 && ((view.cullingMask >> o.Layer()) & 1u);
}

void GlRenderer::DrawMeshes(Engine& engine, const CameraView& view) { (void)engine, (void)view; }

void GlRenderer::DrawSkinned(Engine& engine, const CameraView& view) { (void)engine, (void)view; }

}  // namespace tp
