#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tp {

// Patrol of a kraken, puffer fish or octopus through its points in a random order; it
// stands still while the creature plays its attack.
class AnimalsAnimationEvents : public Component {
 public:
  void Start() override;
  void Update() override;

  // "LeftToRight" when the current target lies at a larger world z, else "RightToLeft".
  std::string FindDirectionOfPuffe() const;
  // Attack animation events: back to the patrol.
  void KrakeAttackComplete();
  void PuffeAttack();

  std::vector<Handle<Transform>> WayPaths;
  bool canMove = true;
  int pathCounter = 0;
  float Speed = 0;
  bool PlayingAttackAnimation = false;

 private:
  void StartLap();
};

}  // namespace tp
