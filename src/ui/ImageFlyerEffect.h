#pragma once
#include "ui/FlyerEffect.h"

namespace tp {

class Image;

// An emoji picture that pops up, holds for a second, then rises, fades and switches off.
// StartTextFlyer's text is not used; the name matches the text flyer so both restart the same way.
class ImageFlyerEffect : public FlyerEffect {
 public:
  Handle<Image> myImageComponent;

 protected:
  void ResetLook() override;
  float CurrentAlpha() const override;
  void SetAlpha(float alpha) override;
};

}  // namespace tp
