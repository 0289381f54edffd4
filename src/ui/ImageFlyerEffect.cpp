#include "ui/ImageFlyerEffect.h"

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tp {

void ImageFlyerEffect::OnEnable() {
  canMove = false;
  canFade = false;
  fadeStarted_ = false;
  if (auto* rect = GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
  SetAlpha(1);
  CancelInvoke("setCanFadeTrue");
  Invoke("setCanFadeTrue", 1);
}

void ImageFlyerEffect::OnDisable() { fadeStarted_ = false; }

void ImageFlyerEffect::setCanFadeTrue() {
  canMove = true;
  canFade = true;
}

void ImageFlyerEffect::StartTextFlyer(std::string) {
  SceneObject& self = GetSceneObject();
  self.SetActive(false);
  self.SetAsLastSibling();
  self.SetActive(true);
  canMove = true;
}

void ImageFlyerEffect::Update() {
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

float ImageFlyerEffect::CurrentAlpha() const {
  const Image* image = myImageComponent.Get();
  return image ? image->color.a : 0.0f;
}

void ImageFlyerEffect::SetAlpha(float alpha) {
  if (Image* image = myImageComponent.Get()) image->color.a = alpha;
}

Routine ImageFlyerEffect::Fade(float targetAlpha, float duration) {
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
