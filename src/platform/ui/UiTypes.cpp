#include "platform/ui/UiTypes.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tp {

void RegisterUiTypes() {
  TypeBuilder<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("fitInside", &Canvas::fitInside)
      .Field("scaleWithScreen", &Canvas::scaleWithScreen)
      .Field("sortOrder", &Canvas::sortOrder)
      .Register();
  TypeBuilder<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Property("anchoredPosition", &RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition)
      .Register();
  TypeBuilder<Graphic>("Graphic")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Register();
  TypeBuilder<Image>("Image")
      .Inherit<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Register();
  TypeBuilder<Text>("Text")
      .Inherit<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("font", &Text::font)
      .Field("alignment", &Text::alignment)
      .Field("bestFit", &Text::bestFit)
      .Field("minSize", &Text::minSize)
      .Field("wrap", &Text::wrap)
      .Register();
  TypeBuilder<Outline>("Outline")
      .Field("effectColor", &Outline::effectColor)
      .Field("effectDistance", &Outline::effectDistance)
      .Register();
  TypeBuilder<Selectable>("Selectable").Field("interactable", &Selectable::interactable).Register();
  TypeBuilder<Button>("Button")
      .Inherit<Selectable>()
      .Field("onClick", &Button::onClick)
      .Method("Press", &Button::Press)
      .Register();
  TypeBuilder<Slider>("Slider")
      .Inherit<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("fillRect", &Slider::fillRect)
      .Property("value", &Slider::GetValue, &Slider::SetValue)
      .Register();
  TypeBuilder<InputField>("InputField")
      .Inherit<Selectable>()
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Property("text", &InputField::TextValue, &InputField::SetText)
      .Register();
}

}  // namespace tp
