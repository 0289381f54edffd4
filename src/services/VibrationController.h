#pragma once
#include "platform/core/Component.h"

namespace tp {

// A thin front over the haptics plugin. It checks no setting; AudioManager does.
class VibrationController : public Component, public OneInstance<VibrationController> {
 public:
  void Awake() override { RegisterInstance(this); }

  void VeryLightVibrate();  // one 15 ms vibration
  void LightVibrate();      // one 25 ms vibration
  void MediumVibrate();     // the pattern 0, 5, 5, 5 ms, once
  void TapVibrate();        // the device's default vibration
  void TapCancelVibrate();

  static void Register();
};

}  // namespace tp
