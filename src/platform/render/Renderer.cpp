/*
 * Joins and leaves the render world with the component's enabled state, and chooses between the
 * shared material and a private copy.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderWorld.h"

namespace tp {

Renderer::~Renderer() {
  // Normally OnDisable already left the world; this covers a renderer freed while enabled.
  if (auto w = world_.lock()) w->Remove(*this);
}

Material& Renderer::GetMaterial() {
  if (!instance_) {
    instance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    // The copy may differ from its source from now on, so it must not keep the source's asset
    // path.
    instance_->path.clear();
  }
  return *instance_;
}

const Material& Renderer::DrawMaterial() const {
  static const Material white;
  if (instance_) return *instance_;
  if (sharedMaterial) return *sharedMaterial;
  return white;
}

void Renderer::OnEnable() {
  auto w = RenderWorld::Shared();
  // Remembered so that the renderer later leaves the world it joined, even if another engine is
  // current by then.
  world_ = w;
  w->Add(*this);
}

void Renderer::OnDisable() {
  if (auto w = world_.lock()) w->Remove(*this);
}

}  // namespace tp
