#include "session/PlayerMovement.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterMover.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"

namespace tp {

void PlayerMovement::Update() {
  UserProfile* profile = UserProfile::Instance();
  if (mTapToMove || !profile || !profile->IsGameStart) return;
  GamePlay* game = GamePlay::Instance();
  if (!game || !game->isJumpCompleted || game->CaughtByOctopus) return;
  if (isTouchUp) return;
  translationHorizonatal = Input::GetAxis("Horizontal");
  translationVertical = Input::GetAxis("Vertical");
  if (CharacterMover* mover = mController.Get())
    mover->Move(Vec3(0, translationVertical, -translationHorizonatal) * Time::DeltaTime() * speed);
}

void PlayerMovement::AnimationController(Vec3 pMovement) {
  const float angle = std::atan2(pMovement.x, pMovement.z) * 57.29578f;
  if (angle == 0) return;
  if (SceneObject* c = mCharacter.Get()) c->GetTransform().SetEulerAngles(Vec3(0, angle, 0));
}

void PlayerMovement::SetToTapAndMove(bool pState) { mTapToMove = pState; }

}  // namespace tp
