#pragma once
#include "platform/core/Component.h"

namespace tp {

class AnimalsAnimationEvents;

// The head's contact dispatcher: recognises what the head touches by the other volume's
// name and makes one call on GamePlay for it.
class HeadInWaterDetecter : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  // Haptic pulse, stop the patrol, play the attack.
  static void StartAttack(SceneObject& creature);

  float yPos = 0;  // head height at the last entry into the surface volume
};

}  // namespace tp
