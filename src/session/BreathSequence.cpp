// Breath, water surface and bubbles, and GamePlay's entry points for them.
#include "session/BreathSequence.h"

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

void BreathSequence::SetHealthOnStart() {
  const Handle<Slider>& bar = game_.Slider_Health;
  if (SceneObject* o = hazards_render::SliderObject(bar)) o->SetActive(true);
  hazards_render::SetSliderValue(bar, static_cast<float>(GamePlay::kStartBreath + game_.ExtraBreathNow()));
}

void BreathSequence::KeepTicking() {
  if (!game_.Coroutine_Health) game_.Coroutine_Health = game_.StartRoutine(ManageHealth());
}

void BreathSequence::OnTriggerExitOfPlayerFromSurface() {
  GamePlay& g = game_;
  g.SetHeadInWater(!g.IsPlayerInWater);
  SetActive(g.Particle_Bubble, g.IsPlayerInWater);
  KeepTicking();
  GameEvents::SurfaceCrossed.Raise(g.IsPlayerInWater);
}

void BreathSequence::OnTriggerStayBubbleSphere(Transform* bubble) {
  GamePlay& g = game_;
  SetFirstChildActive(bubble, true);
  SetActive(g.Particle_Bubble, false);
  const bool wasUnderWater = g.IsPlayerInWater;
  g.SetHeadInWater(false);
  if (bubble) GameEvents::BubbleEntered.Raise(bubble->Position());
  // A gulp of air at once: the draining routine starts over, so its next tick comes a frame
  // from now and counts up. Otherwise a head that only brushes the bubble, inside for less
  // than the rest of a second, gets nothing.
  if (wasUnderWater && GameStarted() && g.Coroutine_Health) {
    g.StopRoutine(g.Coroutine_Health);
    g.Coroutine_Health = g.StartRoutine(ManageHealth());
  }
}

void BreathSequence::OnTriggerExitBubbleSphere(Transform* bubble) {
  GamePlay& g = game_;
  SetFirstChildActive(bubble, false);
  SetActive(g.Particle_Bubble, true);
  g.SetHeadInWater(true);
  KeepTicking();
  if (bubble) GameEvents::BubbleLeft.Raise(bubble->Position());
}

void BreathSequence::TopUpAfterPush() {
  GamePlay& g = game_;
  if (!GameStarted() || g.Health >= GamePlay::kBreathAfterPush) return;
  g.GainBreath(GamePlay::kBreathAfterPush - g.Health);
  GameEvents::BreathChanged.Raise(g.Health, g.TotalHealth);
  g.StartRoutine(ManageHealthBarValue());
  // A breath that ran out during the push ended the tick: it goes on from the new value.
  if (!g.Coroutine_Health) g.Coroutine_Health = g.StartRoutine(ManageHealth(true));
}

Routine BreathSequence::ManageHealth(bool waitFirst) {
  GamePlay& g = game_;
  co_await NextFrame{};
  if (waitFirst) co_await Seconds{1.0f};
  for (;;) {
    if (!GameStarted()) break;
    // Breath stays within 0..BreathCap(): a tick that would leave it ends the routine, so a
    // breath that started outside the stopping values cannot tick forever.
    const int next = g.Health + (g.IsPlayerInWater ? -1 : 1);
    if (next < 0 || (!g.IsPlayerInWater && next > g.BreathCap())) break;
    if (g.IsPlayerInWater)
      g.LoseBreath(1);
    else
      g.GainBreath(1);
    GameEvents::BreathChanged.Raise(g.Health, g.TotalHealth);
    g.StartRoutine(ManageHealthBarValue());
    if (g.Health == 0 || g.Health == g.BreathCap()) break;
    co_await Seconds{1.0f};
  }
  g.Coroutine_Health = {};
}

Routine BreathSequence::ManageHealthBarValue() {
  GamePlay& g = game_;
  co_await NextFrame{};
  const float from = hazards_render::SliderValue(g.Slider_Health);
  const float to = static_cast<float>(g.Health);
  hazards_render::SetSliderValue(g.Slider_Health, from);
  co_await NextFrame{};
  for (float t = Time::DeltaTime() / 0.95f; t < 0.95f; t += Time::DeltaTime() / 0.95f) {
    hazards_render::SetSliderValue(g.Slider_Health, from + (to - from) * t);
    co_await NextFrame{};
  }
  hazards_render::SetSliderValue(g.Slider_Health, to);
  // Low breath flashes red while it can still end the level; never after the chest.
  if (g.Health <= 2 && !g.IsTreasureReached) g.ImageFadeInOut();
  if (GameStarted() && g.Health == 0) {
    if (g.Coroutine_Health) g.StopRoutine(g.Coroutine_Health);
    g.Coroutine_Health = {};
    g.LevelFail();
  }
}

// --- GamePlay's entry points ---

void GamePlay::SetHealthOnStart() { breath_.SetHealthOnStart(); }

void GamePlay::OnTriggerExitOfPlayerFromSurface() { breath_.OnTriggerExitOfPlayerFromSurface(); }

void GamePlay::OnTriggerStayBubbleSphere(Transform* bubble) { breath_.OnTriggerStayBubbleSphere(bubble); }

void GamePlay::OnTriggerExitBubbleSphere(Transform* bubble) { breath_.OnTriggerExitBubbleSphere(bubble); }

}  // namespace tp
