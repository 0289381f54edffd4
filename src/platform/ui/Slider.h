#pragma once
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace tp {

// A bar from minValue to maxValue, filled from the left to `value`: the fill rectangle's
// anchors are set to span 0 .. normalised value of the slider's fill area (its parent).
// While interactable, a touch on it sets the value from the touch's x.
class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Handle<RectTransform> fillRect;

  float GetValue() const { return value_; }
  // Clamped to minValue..maxValue (and rounded with wholeNumbers); moves the fill.
  void SetValue(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void UpdateVisuals();
  void OnEnable() override { UpdateVisuals(); }
  void OnPointerDown(Vec2 p) override { DragTo(p); }
  void OnDrag(Vec2 p) override { DragTo(p); }

 private:
  void DragTo(Vec2 p);
  float value_ = 0;
};

}  // namespace tp
