#pragma once
#include "platform/core/Routine.h"

namespace tp {

class GamePlay;

// The treasure reached: play stops, the chest's star counts, an octopus still holding on
// lets go, and the swimmer is carried to the boat in three legs before the level completes.
class FinishSequence {
 public:
  explicit FinishSequence(GamePlay& game) : game_(game) {}
  FinishSequence(const FinishSequence&) = delete;
  FinishSequence& operator=(const FinishSequence&) = delete;

  void GotTreasure();

 private:
  Routine MovePlayerToBoat();

  GamePlay& game_;
};

}  // namespace tp
