#pragma once
#include "platform/core/Routine.h"

namespace tp {

class GamePlay;
class Transform;

// Breath under water: the head crossing the surface or entering and leaving air bubbles
// starts the once-a-second tick that drains or refills it, the bar follows each tick, and a
// breath run out fails the level. Runs on the session; `Health` and `Coroutine_Health` stay
// GamePlay's fields, and each tick changes `Health` through GamePlay's breath setters.
class BreathSequence {
 public:
  explicit BreathSequence(GamePlay& game) : game_(game) {}
  BreathSequence(const BreathSequence&) = delete;
  BreathSequence& operator=(const BreathSequence&) = delete;

  void SetHealthOnStart();
  void OnTriggerExitOfPlayerFromSurface();
  void OnTriggerStayBubbleSphere(Transform* bubble);
  void OnTriggerExitBubbleSphere(Transform* bubble);
  // A push let go: the breath is brought up to GamePlay::kBreathAfterPush if it is lower.
  void TopUpAfterPush();

 private:
  // Starts the tick unless it already runs.
  void KeepTicking();
  // `waitFirst`: the first tick comes a second from now instead of at once.
  Routine ManageHealth(bool waitFirst = false);
  Routine ManageHealthBarValue();

  GamePlay& game_;
};

}  // namespace tp
