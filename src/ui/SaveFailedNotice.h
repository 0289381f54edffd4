#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

class Text;

// Tells the player, once per run, that progress could not be saved (full disk, read-only
// folder): shows `Panel` with the message until OK is tapped.
class SaveFailedNotice : public Component {
 public:
  static inline const std::string kMessage =
      "Your progress could not be saved. Free some space on this device; the game keeps trying.";

  Handle<SceneObject> Panel;
  Handle<Text> Text_Message;

  void Update() override;
  void OnOkButtonPressed();

  static void Register();
};

}  // namespace tp
