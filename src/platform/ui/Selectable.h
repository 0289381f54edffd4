#pragma once
#include "platform/core/Component.h"

namespace tp {

// Base of the widgets that take touches (buttons, sliders, input fields). A touch reaches
// the nearest one at or above the topmost graphic under it. A widget that is not
// interactable still takes the touch (so nothing beneath reacts) but does nothing with it.
class Selectable : public Component {
 public:
  bool interactable = true;

  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  // Pressed: a finger that began on it is still down.
  bool IsPressed() const { return pressCount_ > 0; }

  // The event system's calls; positions are screen pixels.
  virtual void OnPointerDown(Vec2) {}
  virtual void OnDrag(Vec2) {}
  virtual void OnPointerUp(Vec2, bool /*overThis*/) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

  void OnDisable() override { pressCount_ = 0; }

 protected:
  Selectable() = default;

 private:
  friend class UiWorld;
  int pressCount_ = 0;
};

}  // namespace tp
