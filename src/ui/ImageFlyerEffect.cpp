/*
 * Implements the flyer's look on an image: a reset centres it on its anchor at full alpha, and an
 * unset image reads as alpha 0 and ignores writes.
 */
#include "ui/ImageFlyerEffect.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tp {

void ImageFlyerEffect::ResetLook() {
  if (auto* rect = GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
  SetAlpha(1);
}

float ImageFlyerEffect::CurrentAlpha() const {
  const Image* image = myImageComponent.Get();
  return image ? image->color.a : 0.0f;
}

void ImageFlyerEffect::SetAlpha(float alpha) {
  if (Image* image = myImageComponent.Get()) image->color.a = alpha;
}

}  // namespace tp
