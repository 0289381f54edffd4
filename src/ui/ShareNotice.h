#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

class Text;

// Tells the player, inside the game, what a share or the feedback button did (copied, saved
// where, where to write): `Panel` shows the message for `Seconds`, then goes. It takes no taps,
// so the buttons under it keep working.
class ShareNotice : public Component {
 public:
  Handle<SceneObject> Panel;
  Handle<Text> Text_Message;
  float Seconds = 6;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Show(const std::string& message);

  static void Register();

 private:
  float left_ = 0;
};

}  // namespace tp
