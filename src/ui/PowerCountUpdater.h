#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

class Text;

// Shows how many of one power the player holds ("+" invites buying when none are left).
// On the start screen it is also the power's toggle: a picked power is lit, a power that
// cannot be picked (locked, or none held) is dimmed and its button does nothing.
class PowerCountUpdater : public Component {
 public:
  int powerID = 0;
  Handle<Text> txtCount;

  void OnEnable() override;
  void OnDisable() override;

  void OnPowerCountUpdated(const std::string& power);
  // Tint and button state from the session's picks.
  void ShowChoice();

  static constexpr Color kPicked{1.0f, 0.82f, 0.3f, 1};
  static constexpr Color kIdle{1, 1, 1, 1};
  static constexpr Color kUnavailable{0.45f, 0.45f, 0.5f, 1};

 private:
  void Show(bool emptyAsPlus);
};

}  // namespace tp
