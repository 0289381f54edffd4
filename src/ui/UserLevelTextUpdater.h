#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

class Text;

// Shows the player's level as "Level 07" / "Level 12".
class UserLevelTextUpdater : public Component {
 public:
  Handle<Text> txtLevel;

  void OnEnable() override;
  void OnDisable() override;

  void UpdateUserLevel();
  void OnUserLevelUpdatedEvent(const std::string& temp);
};

}  // namespace tp
