#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

// What the picture and text flyers share: pops up at its origin, holds for a second, then
// rises, fades and switches itself off. One object, reused for every showing.
class FlyerEffect : public Component {
 public:
  float moveSpeed = 50;
  float fadeSpeed = 1;
  bool canMove = false;
  bool canFade = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Shows the flyer afresh with this text and lets it rise at once.
  void StartTextFlyer(std::string textToSet);
  void setCanFadeTrue();

 protected:
  // Back at the origin, fully opaque, in its first look.
  virtual void ResetLook() = 0;
  // Called while the flyer is switched off, before it shows again.
  virtual void KeepText(std::string textToSet) { (void)textToSet; }
  virtual float CurrentAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;

 private:
  Routine Fade(float targetAlpha, float duration);

  bool fadeStarted_ = false;
};

}  // namespace tp
