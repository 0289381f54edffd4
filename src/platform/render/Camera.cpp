#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"

namespace tp {

namespace {
// Enabled cameras, in creation order.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
uint64_t g_nextCamera = 1;

float TanHalfFov(float fov) {
  float f = std::clamp(fov, 1e-3f, 179.0f);  // a broken field of view still gives a finite picture
  return std::tan(glm::radians(f) * 0.5f);
}
}  // namespace

void Camera::Register() {
  TypeBuilder<Camera>("Camera")
      .Field("orthographic", &Camera::orthographic)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("minAspect", &Camera::minAspect)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("rect", &Camera::rect)
      .Field("isMain", &Camera::isMain)
      .Field("drawOverInterface", &Camera::drawOverInterface)
      .Field("drawAfter", &Camera::drawAfter)
      .Register();
}

uint64_t Camera::NextSequence() { return g_nextCamera++; }

void Camera::OnEnable() {
  auto& list = EnabledCameras();
  if (std::find(list.begin(), list.end(), this) != list.end()) return;
  auto at = std::find_if(list.begin(), list.end(), [this](Camera* c) { return c->sequence_ > sequence_; });
  list.insert(at, this);
}

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

Camera::~Camera() { std::erase(EnabledCameras(), this); }

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : EnabledCameras())
    if (c->isMain && (!best || c->depth > best->depth)) best = c;
  if (best) return best;
  return EnabledCameras().empty() ? nullptr : EnabledCameras().front();
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out = EnabledCameras();
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Vec4 Camera::PixelRect() const {
  ScreenInfo screen = Engine::HasCurrent() ? Engine::Current().GetDevices().screen : ScreenInfo{};
  float w = static_cast<float>(std::max(screen.width, 1));
  float h = static_cast<float>(std::max(screen.height, 1));
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
  // An empty viewport would divide by zero below; keep at least one pixel.
  return {x0 * w, y0 * h, std::max((x1 - x0) * w, 1.0f), std::max((y1 - y0) * h, 1.0f)};
}

float Camera::Aspect() const {
  Vec4 r = PixelRect();
  return r.z / r.w;
}

float Camera::HalfHeight(float aspect) const {
  const float h = orthographic ? orthographicSize : TanHalfFov(fieldOfView);
  return minAspect > 0 && aspect < minAspect ? h * minAspect / aspect : h;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(Mat4(1.0f), -t.Position());
}

Mat4 Camera::ProjectionMatrix() const {
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  float aspect = Aspect();
  const float h = HalfHeight(aspect);
  if (orthographic) return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
  return glm::perspectiveLH_NO(2.0f * std::atan(h), aspect, n, f);
}

Vec2 Camera::ToNdc(const Vec2& screen) const {
  Vec4 r = PixelRect();
  return {(screen.x - r.x) / r.z * 2.0f - 1.0f, (screen.y - r.y) / r.w * 2.0f - 1.0f};
}

Vec3 Camera::ViewPoint(const Vec2& ndc, float z) const {
  const float aspect = Aspect();
  const float h = HalfHeight(aspect);
  if (orthographic) return {ndc.x * h * aspect, ndc.y * h, z};
  return {ndc.x * h * aspect * z, ndc.y * h * z, z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Transform& t = GetTransform();
  Vec3 v = glm::conjugate(t.Rotation()) * (world - t.Position());
  Vec2 ndc;
  const float aspect = Aspect();
  const float h = HalfHeight(aspect);
  if (orthographic) {
    ndc = {v.x / (h * aspect), v.y / h};
  } else {
    float z = std::abs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
    ndc = {v.x / (z * h * aspect), v.y / (z * h)};
  }
  Vec4 r = PixelRect();
  return {r.x + (ndc.x + 1.0f) * 0.5f * r.z, r.y + (ndc.y + 1.0f) * 0.5f * r.w, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * ViewPoint(ToNdc(Vec2(screen)), screen.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Transform& t = GetTransform();
  Quat q = t.Rotation();
  Vec2 ndc = ToNdc(screen);
  float n = std::max(nearClipPlane, 1e-4f);
  Vec3 onNear = ViewPoint(ndc, n);
  Vec3 dir = orthographic ? Vec3(0, 0, 1) : glm::normalize(onNear);
  return {t.Position() + q * onNear, glm::normalize(q * dir)};
}

}  // namespace tp
