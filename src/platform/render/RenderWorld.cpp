#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace tp {
std::shared_ptr<RenderWorld> RenderWorld::Shared() {
  return Engine::Current().World<RenderWorld>([](Engine& engine) {
    auto world = std::make_shared<RenderWorld>(engine);
    engine.Systems().animation.push_back([w = world.get(), at = &engine] { w->Animate(at->DeltaTime()); });
    InstallRenderAssetLoaders(engine.Assets());
    return world;
  });
}

RenderWorld& RenderWorld::Get() { return *Shared(); }

void RenderWorld::Add(Renderer& r) {
  if (std::find(renderers_.begin(), renderers_.end(), &r) == renderers_.end()) renderers_.push_back(&r);
}
void RenderWorld::Remove(Renderer& r) { std::erase(renderers_, &r); }
void RenderWorld::Add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}
void RenderWorld::Remove(Animator& a) { std::erase(animators_, &a); }

void RenderWorld::Animate(float deltaTime) {
  // Animation events may enable, disable or destroy anything, so walk handles taken first.
  std::vector<Handle<Animator>> animators(animators_.begin(), animators_.end());
  for (auto& h : animators)
    if (Animator* a = h.Get(); a && a->IsActiveAndEnabled()) a->Advance(deltaTime);
  std::vector<Handle<ParticleEffect>> effects;
  for (Renderer* r : renderers_)
    if (auto* p = dynamic_cast<ParticleEffect*>(r)) effects.emplace_back(p);
  for (auto& h : effects)
    if (ParticleEffect* p = h.Get(); p && p->IsActiveAndEnabled()) p->Simulate(deltaTime);
}

}  // namespace tp
