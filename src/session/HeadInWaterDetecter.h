#pragma once
#include "platform/core/Component.h"

namespace tp {

class AnimalsAnimationEvents;

// The head's contact dispatcher: recognises what the head touches by the other volume's
// name and makes one call on GamePlay for it.
class HeadInWaterDetecter : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // Half the drawn water line's thickness: a head centre within it keeps the side it was on.
  static constexpr float kWaterLineHalf = 0.03f;

 private:
  // Haptic pulse, stop the patrol, play the attack.
  static void StartAttack(SceneObject& creature);

  float yPos = 0;    // head height at the last entry into the surface volume
  int bubbles_ = 0;  // bubble volumes the head is inside; their air counts, not the surface
};

}  // namespace tp
