#include "session/FollowMovingObject.h"

#include <glm/geometric.hpp>

#include "platform/core/Time.h"
#include "session/GamePlay.h"

namespace tp {

void FollowMovingObject::Update() {
  const GamePlay* game = GamePlay::Instance();
  if (!game || !game->IsJumpInWaterCompleted || game->CaughtByOctopus) return;
  const Transform* marker = playerMarker.Get();
  if (!marker) return;
  Transform& self = GetTransform();
  const Vec3 target = marker->Position();
  distance = glm::distance(self.Position(), target);
  if (distance <= stopDistanceBuffer) return;
  const float dt = Time::DeltaTime();
  self.SetPosition(math::Lerp(self.Position(), target, dt * movingSpeed));
  // Having jumped onto the marker there is no direction to look along: keep the heading.
  const Vec3 look = target - self.Position();
  if (glm::length(look) > 1e-6f)
    self.SetRotation(math::Slerp(self.Rotation(), math::LookRotation(look, math::Up), RotationDamping * dt));
}

}  // namespace tp
