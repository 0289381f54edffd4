/*
 * Fits a canvas to the screen: a scale is derived from the screen size, the canvas object is
 * centred and scaled by it, and the rectangles below are synced. Enabling registers the canvas
 * with the shared UiWorld and lays it out at once. Disabling or destroying it unregisters through
 * a weak pointer, which skips the call if that world is already gone.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiWorld.h"

namespace tp {
namespace {
// Parents before children, so each rectangle is placed within an up-to-date parent.
void SyncBelow(SceneObject& o) {
  for (auto& ch : o.Children()) {
    // An inactive child is skipped together with everything below it.
    if (!ch->ActiveInHierarchy()) continue;
    if (auto* rt = ch->GetComponent<RectTransform>()) rt->Sync();
    SyncBelow(*ch);
  }
}
}  // namespace

Canvas::~Canvas() {
  if (auto w = world_.lock()) w->Remove(*this);
}

void Canvas::OnEnable() {
  auto w = UiWorld::Shared();
  world_ = w;
  w->Add(*this);
  Layout();
}

void Canvas::OnDisable() {
  if (auto w = world_.lock()) w->Remove(*this);
}

float Canvas::ScaleFactor() const {
  const ScreenInfo& s = Engine::Current().GetDevices().screen;
  if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.width <= 0 || s.height <= 0)
    return 1;
  // For a 1440 x 1280 screen and a 720 x 1280 reference, lw is 1 and lh is 0; a match of 0.5 gives
  // 2^0.5, about 1.41.
  float lw = std::log2(static_cast<float>(s.width) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(s.height) / referenceResolution.y);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float factor = std::exp2(lw + (lh - lw) * m);
  // In that example the smaller ratio is 1, so the factor drops to 1.
  if (fitInside) factor = std::min(factor, std::exp2(std::min(lw, lh)));
  return factor;
}

Vec2 Canvas::Size() const {
  const ScreenInfo& s = Engine::Current().GetDevices().screen;
  return Vec2{static_cast<float>(s.width), static_cast<float>(s.height)} / ScaleFactor();
}

void Canvas::PlaceSelf() {
  const ScreenInfo& s = Engine::Current().GetDevices().screen;
  float k = ScaleFactor();
  Transform& t = GetTransform();
  t.SetPosition({static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f, 0});
  t.SetRotation(Quat{1, 0, 0, 0});
  t.SetLocalScale({k, k, k});
}

void Canvas::Layout() {
  PlaceSelf();
  SyncBelow(GetSceneObject());
}

}  // namespace tp
