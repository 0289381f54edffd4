/*
 * Lists the backdrop in the render world while enabled and keeps its water height level with a
 * named scene object.
 */
#include "platform/render/SeaBackdrop.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace tp {

SeaBackdrop::~SeaBackdrop() {
  // Normally OnDisable already left the world; this covers one freed while enabled.
  if (auto w = world_.lock()) w->Remove(*this);
}

float SeaBackdrop::FollowSurface(Engine& engine) {
  if (surfaceObject.empty()) return surfaceHeight;
  // Limits the deep search of the scene: a miss at frame 100 is not repeated before frame 130. A
  // found object is kept until its handle empties.
  if (!surface_ && engine.FrameCount() >= nextSearchFrame_) {
    surface_ = engine.Root().FindDeep(surfaceObject);
    nextSearchFrame_ = engine.FrameCount() + 30;
  }
  if (SceneObject* s = surface_.Get()) surfaceHeight = s->GetTransform().Position().y;
  return surfaceHeight;
}

void SeaBackdrop::OnEnable() {
  auto w = RenderWorld::Shared();
  world_ = w;
  w->Add(*this);
}

void SeaBackdrop::OnDisable() {
  if (auto w = world_.lock()) w->Remove(*this);
}

}  // namespace tp
