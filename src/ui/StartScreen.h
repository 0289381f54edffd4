#pragma once
#include "platform/core/Component.h"

namespace tp {

class InputField;
class Text;

// The home screen: the player's name, and the start, settings and store buttons.
class StartScreen : public Component {
 public:
  Handle<InputField> PlayerNameField;
  // A message box for what start-up had to tell (a damaged save restored or reset).
  Handle<SceneObject> Notice;
  Handle<Text> Text_Notice;

  void Start() override;
  void OnEnable() override;

  void SetPlayerName();
  void OnEndEditPlayerName(InputField* field);
  void OnStartButtonPressed();
  void OnSettingButtonPressed();
  void OnStoreButtonPressed();
  void OnMapButtonPressed();
  void OnNoticeOkButtonPressed();
  // A power's counter was tapped: pick it for the next level, or unpick it.
  void OnPowerButtonPressed(int powerId);
};

}  // namespace tp
