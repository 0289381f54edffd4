#include "ui/TextFlyerEffect.h"

#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace tp {

void TextFlyerEffect::ResetLook() {
  if (Text* text = myTextComponent.Get()) text->text = msg;
  GetTransform().SetLocalPosition({0, 0, 0});
  SetAlpha(1);
  if (Outline* outline = myOutlineComponent.Get()) outline->effectColor = initialOutlineColor;
}

void TextFlyerEffect::KeepText(std::string textToSet) { msg = std::move(textToSet); }

float TextFlyerEffect::CurrentAlpha() const {
  const Text* text = myTextComponent.Get();
  return text ? text->color.a : 0.0f;
}

void TextFlyerEffect::SetAlpha(float alpha) {
  if (Text* text = myTextComponent.Get()) text->color.a = alpha;
  // The outline keeps its own colour and follows the text's opacity.
  if (Outline* outline = myOutlineComponent.Get()) outline->effectColor.a = alpha;
}

}  // namespace tp
