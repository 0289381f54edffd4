#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

class Text;

// Shows the player's level as "Level 07" / "Level 12".
class UserLevelTextUpdater : public Component {
 public:
  Handle<Text> txtLevel;
  // In a level: a level played again (from the map, or drawn once the sea is done) is named
  // as "Replay 04" instead of the player's level.
  bool NamePlayedLevel = false;

  void OnEnable() override;
  void OnDisable() override;

  void UpdateUserLevel();
  void OnUserLevelUpdatedEvent(const std::string& temp);
};

}  // namespace tp
