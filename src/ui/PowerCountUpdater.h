#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

class Text;

// Shows how many of one power the player holds ("+" invites buying when none are left).
class PowerCountUpdater : public Component {
 public:
  int powerID = 0;
  Handle<Text> txtCount;

  void OnEnable() override;
  void OnDisable() override;

  void OnPowerCountUpdated(const std::string& power);

 private:
  void Show(bool emptyAsPlus);
};

}  // namespace tp
