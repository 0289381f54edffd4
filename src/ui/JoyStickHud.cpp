#include "ui/JoyStickHud.h"

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "session/GamePlay.h"

namespace tp {

void JoyStickHud::Update() {
  GamePlay* game = GamePlay::Instance();
  // While a finger steers, the backend draws its stick under the thumb; the pad is the
  // resting picture (and follows keys or a controller).
  const bool joystick = game && game->IsUseJoyStick && Input::TouchCount() == 0;
  SceneObject* pad = Pad.Get();
  if (pad && pad->ActiveSelf() != joystick) pad->SetActive(joystick);
  if (!joystick) return;
  if (RectTransform* knob = Knob.Get())
    knob->SetAnchoredPosition({Input::GetAxis("Horizontal") * radius, Input::GetAxis("Vertical") * radius});
}

}  // namespace tp
