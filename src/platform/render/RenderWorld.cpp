#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/render/SeaBackdrop.h"
#include "platform/render/Texture.h"

namespace tp {
std::shared_ptr<RenderWorld> RenderWorld::Shared() {
  return Engine::Current().World<RenderWorld>([](Engine& engine) {
    auto world = std::make_shared<RenderWorld>(engine);
    engine.Systems().animation.push_back(
        [w = world.get(), at = &engine] { w->Animate(at->DeltaTime() * at->SceneryPace()); });
    InstallRenderAssetLoaders(engine.Assets());
    return world;
  });
}

RenderWorld& RenderWorld::Get() { return *Shared(); }

void RenderWorld::Add(Renderer& r) {
  if (std::find(renderers_.begin(), renderers_.end(), &r) != renderers_.end()) return;
  renderers_.push_back(&r);
  if (auto* p = dynamic_cast<ParticleEffect*>(&r)) effects_.emplace_back(&r, p);
}
void RenderWorld::Remove(Renderer& r) {
  std::erase(renderers_, &r);
  std::erase_if(effects_, [&r](const auto& e) { return e.first == &r; });
}
void RenderWorld::Add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}
void RenderWorld::Remove(Animator& a) { std::erase(animators_, &a); }
void RenderWorld::Add(SeaBackdrop& b) {
  if (std::find(backdrops_.begin(), backdrops_.end(), &b) == backdrops_.end()) backdrops_.push_back(&b);
}
void RenderWorld::Remove(SeaBackdrop& b) { std::erase(backdrops_, &b); }

void RenderWorld::Animate(float deltaTime) {
  // Animation events may enable, disable or destroy anything, so walk handles taken first.
  // Each list is copied whole before its calls, so an effect enabled by an animation
  // event simulates from this frame on, as before.
  animating_.assign(animators_.begin(), animators_.end());
  for (size_t i = 0; i < animating_.size(); ++i)
    if (Animator* a = animating_[i].Get(); a && a->IsActiveAndEnabled()) a->Advance(deltaTime);
  simulating_.clear();
  for (auto& e : effects_) simulating_.emplace_back(e.second);
  for (size_t i = 0; i < simulating_.size(); ++i)
    if (ParticleEffect* p = simulating_[i].Get(); p && p->IsActiveAndEnabled()) p->Simulate(deltaTime);
}

}  // namespace tp
