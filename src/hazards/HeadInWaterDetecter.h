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
  // The last creature that grabbed the head, and when: in path mode the follower swims on
  // towards the path's next point, which may lie back through that creature.
  Handle<SceneObject> lastCaptor_;
  double lastCaptureAt_ = -1e9;
  bool JustReleasedBy(const SceneObject& creature) const;
  void NoteCapture(SceneObject& creature);
};

}  // namespace tp
