#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tp {

class Text;
struct Sprite;

// Shows how many of one power the player holds ("+" invites buying when none are left).
// On the start screen it is also the power's toggle: a picked power is lit (its picked
// picture: brighter, ringed and ticked), a power that cannot be picked (locked, or none held)
// is dimmed and its button does nothing, and a locked one says at which level it opens.
class PowerCountUpdater : public Component {
 public:
  int powerID = 0;
  Handle<Text> txtCount;
  std::shared_ptr<Sprite> pickedSprite;  // shown while picked; the scene's own picture otherwise
  Handle<Text> txtUnlock;                // shown instead of the count while the power is locked

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnPowerCountUpdated(const std::string& power);
  // Picture, tint, button state and the lock text from the session's picks.
  void ShowChoice();

  // What a locked power's counter says.
  static std::string UnlockText(int powerId);

  static constexpr Color kLit{1, 1, 1, 1};
  static constexpr Color kUnavailable{0.45f, 0.45f, 0.5f, 1};

 private:
  void Show(bool emptyAsPlus);
  std::shared_ptr<Sprite> idleSprite_;
};

}  // namespace tp
