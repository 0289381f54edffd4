#pragma once
#include "platform/core/Component.h"

namespace tp {

// The in-level screen: resets the breath and star bars when shown; restart and reset-path.
// The restart button acts only in joystick mode, so it is shown only there.
class GamePlayScreen : public Component {
 public:
  Handle<SceneObject> Button_Restart;

  void OnEnable() override;

  void OnRestartButtonPressed();
  void ResetPath();
};

}  // namespace tp
