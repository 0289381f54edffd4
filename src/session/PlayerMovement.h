#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace tp {

class CharacterMover;

// Joystick steering of the character mover, once the jump-in has put up the walls.
class PlayerMovement : public Component {
 public:
  float speed = 2;
  Handle<CharacterMover> mController;
  Handle<SceneObject> mCharacter;
  bool mTapToMove = false;

  void Update() override;

  void AnimationController(Vec3 pMovement);
  void SetToTapAndMove(bool pState);

 private:
  friend void RegisterSessionTypes();
  float translationVertical = 0;
  float translationHorizonatal = 0;
  bool isTouchUp = false;
};

}  // namespace tp
