#include "ui/TextFlyerEffect.h"

#include "platform/core/Time.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace tp {

void TextFlyerEffect::OnEnable() {
  if (Text* text = myTextComponent.Get()) text->text = msg;
  canMove = false;
  canFade = false;
  fadeStarted_ = false;
  GetTransform().SetLocalPosition({0, 0, 0});
  SetAlpha(1);
  if (Outline* outline = myOutlineComponent.Get()) outline->effectColor = initialOutlineColor;
  CancelInvoke("setCanFadeTrue");
  Invoke("setCanFadeTrue", 1);
}

void TextFlyerEffect::OnDisable() { fadeStarted_ = false; }

void TextFlyerEffect::setCanFadeTrue() {
  canMove = true;
  canFade = true;
}

void TextFlyerEffect::StartTextFlyer(std::string textToSet) {
  SceneObject& self = GetSceneObject();
  self.SetActive(false);
  msg = std::move(textToSet);
  self.SetAsLastSibling();
  self.SetActive(true);
  canMove = true;
}

void TextFlyerEffect::Update() {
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

float TextFlyerEffect::CurrentAlpha() const {
  const Text* text = myTextComponent.Get();
  return text ? text->color.a : 0.0f;
}

void TextFlyerEffect::SetAlpha(float alpha) {
  if (Text* text = myTextComponent.Get()) text->color.a = alpha;
}

Routine TextFlyerEffect::Fade(float targetAlpha, float duration) {
  const float from = CurrentAlpha();
  float t = 0;
  while (true) {
    float a = from + (targetAlpha - from) * math::Clamp01(t);
    SetAlpha(a);
    // The outline keeps its own colour and follows the text's opacity.
    if (Outline* outline = myOutlineComponent.Get()) outline->effectColor.a = a;
    co_await NextFrame{};
    t += duration > 0 ? Time::DeltaTime() / duration : 2.0f;
    if (t >= 2) break;
  }
}

}  // namespace tp
