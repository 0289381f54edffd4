/*
 * Keeps a slider's value within its range and shows it through the fill rectangle's horizontal
 * anchors. Drags and normalized values both end in SetValue, which limits the value, rounds it if
 * asked and refreshes the fill.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace tp {

void Slider::SetValue(float v) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN would pass through the clamp unchanged.
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  value_ = v;
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

void Slider::UpdateVisuals() {
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = NormalizedValue();
  }
}

void Slider::DragTo(Vec2 p) {
  if (!IsInteractable()) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  ScreenRect r = rt->GetScreenRect();
  float w = r.max.x - r.min.x;
  // On a rectangle from x 100 to 300, a touch at 150 gives 0.25.
  if (w > 0) SetNormalizedValue(std::clamp((p.x - r.min.x) / w, 0.0f, 1.0f));
}

}  // namespace tp
