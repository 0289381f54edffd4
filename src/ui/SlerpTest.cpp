#include "ui/SlerpTest.h"

#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"

namespace tp {

void SlerpTest::Start() { timeToTravel = timeToTravel * TimeDecreaseFactor; }

void SlerpTest::StartAnimationProcess(bool pisSpread) { startAnimation(pisSpread); }

void SlerpTest::startAnimation(bool pisSpread) {
  Vec3 p = GetTransform().Position();
  oldX = p.x;
  oldY = p.y;
  flying_ = true;
  StartRoutine(Flight(pisSpread));
}

Routine SlerpTest::Flight(bool isSmallSpread) {
  // A zero-length pause: the flight proper starts a frame later, once Start has scaled
  // timeToTravel.
  co_await Seconds{TimeDecreaseFactor * 0.0f};
  const float a = isSmallSpread ? 0.2f : 2.6f;
  bending = Vec3(Random::Range(-a, a), Random::Range(-a, a), 0);
  const double t0 = Time::GameTime();
  while (true) {
    const double now = Time::GameTime();
    if (now >= t0 + timeToTravel) {
      Land();
      co_return;
    }
    const float u = timeToTravel > 0 ? static_cast<float>((now - t0) / timeToTravel) : 1.0f;
    const float s = std::sin(std::numbers::pi_v<float> * math::Clamp01(u));
    Vec3 p = startPosition + (endPosition - startPosition) * u;
    GetTransform().SetPosition(p + Vec3(bending.x * s, bending.y * s, 0));
    co_await Seconds{TimeDecreaseFactor * 0.0001f};
  }
}

void SlerpTest::Land() {
  if (!flying_) return;
  flying_ = false;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCoinCollectSound();
  UserProfile::ShowHeldCoins(coinsToAdd);
  Engine::Current().Destroy(&GetSceneObject());
}

void SlerpTest::Update() {
  Vec3 p = GetTransform().Position();
  float angle = std::atan2(p.y - oldY, p.x - oldX) * 57.29578f;
  GetTransform().SetEulerAngles({0, 0, angle});
  oldX = p.x;
  oldY = p.y;
}

void SlerpTest::OnDisable() {
  // A coin hidden before it lands still shows on the counter.
  if (flying_) {
    flying_ = false;
    UserProfile::ShowHeldCoins(coinsToAdd);
  }
  if (!GetSceneObject().IsDestroyPending()) Engine::Current().Destroy(&GetSceneObject());
}

}  // namespace tp
