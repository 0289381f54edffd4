#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace tp {

class Animator;
class Engine;
class ParticleEffect;
class Renderer;
class SeaBackdrop;

// What one engine draws and animates. Renderers and animators join while they are active
// and enabled. The world hooks one pass into the frame (engine.Systems().animation): every
// animator advances, then every particle effect simulates, so a renderer that runs after it
// (step 9) reads this frame's poses and live particles.
class RenderWorld {
 public:
  explicit RenderWorld(Engine& engine) : engine_(&engine) {}
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  // The current engine's world, made on first use; it lives as long as the engine.
  static RenderWorld& Get();
  static std::shared_ptr<RenderWorld> Shared();

  // Everything to draw this frame (mesh, skinned, particle and line renderers), in the order
  // they were enabled. Only active, enabled renderers are listed.
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<Animator*>& Animators() const { return animators_; }
  // The scene's sea backdrop: the first active, enabled one; none when there is none.
  SeaBackdrop* Backdrop() const { return backdrops_.empty() ? nullptr : backdrops_.front(); }

  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(Animator& a);
  void Remove(Animator& a);
  void Add(SeaBackdrop& b);
  void Remove(SeaBackdrop& b);

  // The frame's pass: animators by `deltaTime` of game time, then particles.
  void Animate(float deltaTime);

  // Seeds for effects that have none, in the order they first play: the same run gives
  // the same particles, whatever ran before in the process.
  uint32_t NextEffectSeed() { return 1000u + effectSeeds_++; }

 private:
  Engine* engine_;
  std::vector<Renderer*> renderers_;
  std::vector<Animator*> animators_;
  std::vector<SeaBackdrop*> backdrops_;
  // The renderers that are particle effects, found by their renderer address (a renderer
  // being destroyed is no longer a particle effect to dynamic_cast).
  std::vector<std::pair<Renderer*, ParticleEffect*>> effects_;
  // Scratch for the pass, kept so that a frame allocates nothing.
  std::vector<Handle<Animator>> animating_;
  std::vector<Handle<ParticleEffect>> simulating_;
  uint32_t effectSeeds_ = 0;
};

}  // namespace tp
