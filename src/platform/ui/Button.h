#pragma once
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiCall.h"

namespace tp {

// A touch that begins and ends on the button clicks it: every onClick binding is called in
// order. Nothing happens while it is not interactable.
class Button : public Selectable {
 public:
  std::vector<UiCall> onClick;

  // Clicks it as a touch would (does nothing when not interactable).
  void Press();

  void OnPointerUp(Vec2, bool overThis) override {
    if (overThis) Press();
  }
};

}  // namespace tp
