#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/Renderer.h"

namespace tp {

// A particle system as a scene object: it emits while it is active (starting afresh each
// time it is activated) and its particles vanish when it is deactivated. Particles are
// points in world space that the renderer draws as camera-facing squares of `size` world
// units, tinted with the material colour times their colour over life, textured with the
// material's main texture if any. Simulated in the engine's animation pass.
class ParticleEffect : public Renderer {
 public:
  struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    static void ReflectRecord(RecordBuilder<Burst>& b) { b.Field("time", &Burst::time).Field("count", &Burst::count); }
  };
  struct Particle {
    Vec3 position{0, 0, 0};  // world space
    Vec3 velocity{0, 0, 0};  // world units per second
    float age = 0;           // seconds
    float lifetime = 1;      // seconds
  };

  float duration = 5;  // seconds of one emission cycle
  bool loop = true;    // start a new cycle when one ends; otherwise stop emitting
  bool playOnEnable = true;
  float rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts;
  float startLifetime = 1;  // seconds
  float startSpeed = 1;     // world units per second, along the emission cone
  float spreadAngle = 25;   // cone half-angle in degrees around the object's up (+y) axis
  float gravity = 0;        // world units per second squared, downwards
  float startSize = 0.2f;   // world units
  float endSize = 0.2f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  int maxParticles = 500;
  uint32_t seed = 0;  // 0: a seed from the effect's creation order

  RenderKind Kind() const override { return RenderKind::Particles; }

  void Play();   // restarts the cycle and emits
  void Stop();   // stops emitting; live particles finish their lives
  void Clear();  // removes every live particle
  bool IsEmitting() const { return emitting_; }
  // Emitting or with particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  float CycleTime() const { return time_; }

  const std::vector<Particle>& Particles() const { return particles_; }
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;  // colour over life, times the material colour

  // One step of `deltaTime` seconds (the world's animation pass calls this).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Emit(int count);
  float Unit();

  std::vector<Particle> particles_;
  float time_ = 0;
  float carry_ = 0;
  bool emitting_ = false;
  bool cycleStart_ = true;  // bursts at time 0 fire at the start of a cycle
  std::minstd_rand rng_;
  bool seeded_ = false;
};

}  // namespace tp
