#pragma once
#include "platform/core/Component.h"

namespace tp {

class RectTransform;

// The in-level joystick picture: shown in joystick mode while no finger is down, its knob
// following the "Horizontal" / "Vertical" axes.
class JoyStickHud : public Component {
 public:
  Handle<SceneObject> Pad;  // base and knob; hidden in path mode
  Handle<RectTransform> Knob;
  float radius = 60;  // canvas units the knob travels at full tilt

  void Update() override;
};

}  // namespace tp
