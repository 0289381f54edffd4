#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

class Image;

// An emoji picture that pops up, holds for a second, then rises, fades and switches off.
class ImageFlyerEffect : public Component {
 public:
  float moveSpeed = 50;
  float fadeSpeed = 1;
  bool canMove = false;
  bool canFade = false;
  Handle<Image> myImageComponent;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The text is not used; the name matches the text flyer so both restart the same way.
  void StartTextFlyer(std::string textToSet);
  void setCanFadeTrue();

 private:
  float CurrentAlpha() const;
  void SetAlpha(float alpha);
  Routine Fade(float targetAlpha, float duration);

  bool fadeStarted_ = false;
};

}  // namespace tp
