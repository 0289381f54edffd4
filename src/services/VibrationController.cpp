#include "services/VibrationController.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/device/Haptics.h"

namespace tp {

namespace {
IHaptics* Haptics() { return Engine::Current().GetDevices().haptics; }
}  // namespace

void VibrationController::VeryLightVibrate() {
  if (IHaptics* h = Haptics()) h->Vibrate(15);
}

void VibrationController::LightVibrate() {
  if (IHaptics* h = Haptics()) h->Vibrate(25);
}

void VibrationController::MediumVibrate() {
  if (IHaptics* h = Haptics()) h->VibratePattern({0, 5, 5, 5}, -1);
}

void VibrationController::TapVibrate() {
  if (IHaptics* h = Haptics()) h->DefaultVibration();
}

void VibrationController::TapCancelVibrate() {
  if (IHaptics* h = Haptics()) h->Cancel();
}

void VibrationController::Register() {
  TypeBuilder<VibrationController>("VibrationController")
      .Method("VeryLightVibrate", &VibrationController::VeryLightVibrate)
      .Method("LightVibrate", &VibrationController::LightVibrate)
      .Method("MediumVibrate", &VibrationController::MediumVibrate)
      .Method("TapVibrate", &VibrationController::TapVibrate)
      .Method("TapCancelVibrate", &VibrationController::TapCancelVibrate)
      .Register();
}

}  // namespace tp
