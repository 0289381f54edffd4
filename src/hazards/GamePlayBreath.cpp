// Breath, water surface and bubbles: operations of GamePlay.
#include "hazards/HazardsRender.h"
#include "platform/core/Time.h"
#include "profile/UserProfile.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"

namespace tp {

namespace {
bool GameStarted() {
  const UserProfile* p = UserProfile::Instance();
  return p && p->IsGameStart;
}

void SetActive(const Handle<SceneObject>& o, bool active) {
  if (SceneObject* s = o.Get()) s->SetActive(active);
}

void SetFirstChildActive(Transform* t, bool active) {
  if (t && t->ChildCount() > 0) t->GetChild(0)->GetSceneObject().SetActive(active);
}
}  // namespace

void GamePlay::SetHealthOnStart() {
  const Handle<Slider>& bar = Slider_Health;
  if (SceneObject* o = hazards_render::SliderObject(bar)) o->SetActive(true);
  hazards_render::SetSliderValue(bar, 10.0f + static_cast<float>(ExtraBreathNow()));
}

void GamePlay::OnTriggerExitOfPlayerFromSurface() {
  IsPlayerInWater = !IsPlayerInWater;
  SetActive(Particle_Bubble, IsPlayerInWater);
  if (!Coroutine_Health) Coroutine_Health = StartRoutine(ManageHealth());
  GameEvents::SurfaceCrossed.Raise(IsPlayerInWater);
}

void GamePlay::OnTriggerStayBubbleSphere(Transform* bubble) {
  SetFirstChildActive(bubble, true);
  SetActive(Particle_Bubble, false);
  const bool wasUnderWater = IsPlayerInWater;
  IsPlayerInWater = false;
  if (bubble) GameEvents::BubbleEntered.Raise(bubble->Position());
  // A gulp of air at once: the draining routine starts over, so its next tick comes a frame
  // from now and counts up. Otherwise a head that only brushes the bubble, inside for less
  // than the rest of a second, gets nothing.
  if (wasUnderWater && GameStarted() && Coroutine_Health) {
    StopRoutine(Coroutine_Health);
    Coroutine_Health = StartRoutine(ManageHealth());
  }
}

void GamePlay::OnTriggerExitBubbleSphere(Transform* bubble) {
  SetFirstChildActive(bubble, false);
  SetActive(Particle_Bubble, true);
  IsPlayerInWater = true;
  if (!Coroutine_Health) Coroutine_Health = StartRoutine(ManageHealth());
  if (bubble) GameEvents::BubbleLeft.Raise(bubble->Position());
}

Routine GamePlay::ManageHealth() {
  co_await NextFrame{};
  for (;;) {
    if (!GameStarted()) break;
    // Breath stays within 0..TotalHealth: a tick that would leave it ends the routine, so a
    // breath that started outside the stopping values cannot tick forever.
    const int next = Health + (IsPlayerInWater ? -1 : 1);
    if (next < 0 || (!IsPlayerInWater && next > BreathCap())) break;
    Health = next;
    GameEvents::BreathChanged.Raise(Health, TotalHealth);
    StartRoutine(ManageHealthBarValue());
    if (Health == 0 || Health == BreathCap()) break;
    co_await Seconds{1.0f};
  }
  Coroutine_Health = {};
}

Routine GamePlay::ManageHealthBarValue() {
  co_await NextFrame{};
  const float from = hazards_render::SliderValue(Slider_Health);
  const float to = static_cast<float>(Health);
  hazards_render::SetSliderValue(Slider_Health, from);
  co_await NextFrame{};
  for (float t = Time::DeltaTime() / 0.95f; t < 0.95f; t += Time::DeltaTime() / 0.95f) {
    hazards_render::SetSliderValue(Slider_Health, from + (to - from) * t);
    co_await NextFrame{};
  }
  hazards_render::SetSliderValue(Slider_Health, to);
  if (Health <= 2) StartRoutine(CoRoutineFadeInOut());
  if (GameStarted() && Health == 0) {
    if (Coroutine_Health) StopRoutine(Coroutine_Health);
    Coroutine_Health = {};
    LevelFail();
  }
}

Routine GamePlay::StartWaterParticles() {
  co_await Seconds{1.0f};
  SceneObject* level = currentLevelObject.Get();
  SceneObject* splash = level ? level->Find("WaterSplash") : nullptr;
  if (!splash) co_return;
  Transform& t = splash->GetTransform();
  t.SetPosition(t.Position() - Vec3(0, 0.5f, 0));
  t.SetLocalScale(Vec3(1.2f, 1.2f, 1.2f));
  splash->SetActive(true);
}

}  // namespace tp
