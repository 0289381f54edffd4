#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderWorld.h"

namespace tp {
namespace {
Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleEffect::OnEnable() {
  Renderer::OnEnable();
  if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
  Renderer::OnDisable();
  emitting_ = false;
  Clear();
}

void ParticleEffect::Play() {
  if (!seeded_) {
    // Its own generator, so effects never shift the game's shared random sequence.
    rng_.seed(seed != 0 ? seed : RenderWorld::Get().NextEffectSeed());
    seeded_ = true;
  }
  emitting_ = true;
  time_ = 0;
  carry_ = 0;
  cycleStart_ = true;
}

void ParticleEffect::Stop() { emitting_ = false; }
void ParticleEffect::Clear() { particles_.clear(); }

float ParticleEffect::Unit() {
  return static_cast<float>(rng_() - std::minstd_rand::min()) /
         static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

float ParticleEffect::SizeOf(const Particle& p) const {
  float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return startSize + (endSize - startSize) * t;
}

Color ParticleEffect::ColorOf(const Particle& p) const {
  float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  Color c = Mix(startColor, endColor, t);
  Color m = DrawMaterial().color;
  return {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
}

void ParticleEffect::Emit(int count) {
  const Transform& t = GetTransform();
  Vec3 origin = t.Position();
  Quat rotation = t.Rotation();
  float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
  // Room for the most it may hold, once: growing a particle at a time would allocate in play.
  if (count > 0 && particles_.capacity() < static_cast<size_t>(std::clamp(maxParticles, 0, 4096)))
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, 4096)));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float cosT = 1 - Unit() * (1 - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    float phi = Unit() * 6.2831853f;
    Vec3 dir = rotation * Vec3{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
    particles_.push_back({origin, dir * startSpeed, 0, startLifetime});
  }
}

void ParticleEffect::Simulate(float dt) {
  if (dt < 0) dt = 0;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;

  float left = dt;
  float cycle = duration > 0 ? duration : 1e9f;
  // A long frame may cross several cycles; each one gets its emission and its bursts.
  for (int guard = 0; guard < 1000 && emitting_; ++guard) {
    float seg = std::min(left, cycle - time_);
    carry_ += rateOverTime * seg;
    int n = static_cast<int>(std::floor(carry_));
    carry_ -= static_cast<float>(n);
    for (const Burst& b : bursts)
      if ((b.time > time_ || (cycleStart_ && b.time == time_)) && b.time <= time_ + seg) n += b.count;
    Emit(n);
    cycleStart_ = false;
    time_ += seg;
    left -= seg;
    if (time_ >= cycle) {
      if (loop) {
        time_ = 0;
        cycleStart_ = true;
      } else {
        emitting_ = false;
      }
    }
    if (left <= 0) break;
  }
}

}  // namespace tp
