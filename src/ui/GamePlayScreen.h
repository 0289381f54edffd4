#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

class Text;

// The in-level screen: resets the breath and star bars when shown; restart and reset-path;
// names the powers active in this level. The restart button acts only in joystick mode, so it
// is shown only there.
class GamePlayScreen : public Component {
 public:
  Handle<SceneObject> Button_Restart;
  Handle<Text> Text_ActivePowers;

  void OnEnable() override;
  void Update() override;
  // "Extra Breath · Shark Shield", a spent shield marked "(used)"; empty without powers.
  static std::string ActivePowersText();

  void OnRestartButtonPressed();
  void ResetPath();
};

}  // namespace tp
