#pragma once
#include "platform/core/Component.h"

namespace tp {

class InputField;

// The home screen: the player's name, and the start, settings and store buttons.
class StartScreen : public Component {
 public:
  Handle<InputField> PlayerNameField;

  void Start() override;
  void OnEnable() override;

  void SetPlayerName();
  void OnEndEditPlayerName(InputField* field);
  void OnStartButtonPressed();
  void OnSettingButtonPressed();
  void OnStoreButtonPressed();
};

}  // namespace tp
