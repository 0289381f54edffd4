#pragma once
#include "platform/core/Component.h"

namespace tp {

class Text;

// Shown once, when the player goes on from the last level's reward: the whole sea is done,
// with the stars earned over it. Going on from here plays on as before: the levels come back
// in turn.
class SeaDoneScreen : public Component {
 public:
  Handle<Text> Text_Stars;

  void OnEnable() override;
  void Update() override;  // Escape or the phone's back goes on, as the button does

  void OnContinueButtonPressed();

  static void Register();  // the type table (called from RegisterGameUiTypes)
};

}  // namespace tp
