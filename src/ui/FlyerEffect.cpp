#include "ui/FlyerEffect.h"

#include "platform/core/Time.h"

namespace tp {

void FlyerEffect::OnEnable() {
  canMove = false;
  canFade = false;
  fadeStarted_ = false;
  ResetLook();
  CancelInvoke("setCanFadeTrue");
  Invoke("setCanFadeTrue", 1);
}

void FlyerEffect::OnDisable() { fadeStarted_ = false; }

void FlyerEffect::setCanFadeTrue() {
  canMove = true;
  canFade = true;
}

void FlyerEffect::StartTextFlyer(std::string textToSet) {
  SceneObject& self = GetSceneObject();
  self.SetActive(false);
  KeepText(std::move(textToSet));
  self.SetAsLastSibling();
  self.SetActive(true);
  canMove = true;
}

void FlyerEffect::Update() {
  if (canMove) {
    GetTransform().Translate(math::Up * (moveSpeed * Time::DeltaTime()));
    if (CurrentAlpha() <= 0.05f) {
      GetSceneObject().SetActive(false);
      return;
    }
  }
  if (canFade && IsActiveAndEnabled() && !fadeStarted_) {
    fadeStarted_ = true;
    StartRoutine(Fade(0, fadeSpeed));
  }
}

Routine FlyerEffect::Fade(float targetAlpha, float duration) {
  const float from = CurrentAlpha();
  float t = 0;
  while (true) {
    SetAlpha(from + (targetAlpha - from) * math::Clamp01(t));
    co_await NextFrame{};
    t += duration > 0 ? Time::DeltaTime() / duration : 2.0f;
    if (t >= 2) break;
  }
}

}  // namespace tp
