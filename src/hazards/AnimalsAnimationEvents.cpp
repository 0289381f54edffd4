#include "hazards/AnimalsAnimationEvents.h"

#include <glm/geometric.hpp>

#include "hazards/HazardsRender.h"
#include "hazards/ShuffleList.h"
#include "platform/core/Time.h"

namespace tp {

void AnimalsAnimationEvents::Start() {
  PlayingAttackAnimation = false;
  StartLap();
  canMove = true;
}

// Entry 0 is overwritten, not moved: whatever the shuffle put first leaves the list.
void AnimalsAnimationEvents::StartLap() {
  ShuffleList::Shuffle(WayPaths);
  if (!WayPaths.empty()) WayPaths[0] = Handle<Transform>(&GetTransform());
  pathCounter = 0;
}

void AnimalsAnimationEvents::Update() {
  if (!canMove || PlayingAttackAnimation) return;
  const int count = static_cast<int>(WayPaths.size());
  if (pathCounter >= count || pathCounter < 0) {
    StartLap();
    return;
  }
  Transform* targetNode = WayPaths[static_cast<size_t>(pathCounter)].Get();
  Transform& self = GetTransform();
  // A destroyed patrol point counts as reached.
  if (!targetNode || glm::distance(self.Position(), targetNode->Position()) < 0.1f) {
    ++pathCounter;
    return;
  }
  const Vec3 target = targetNode->Position();
  const float dt = Time::DeltaTime();
  self.SetPosition(math::MoveTowards(self.Position(), target, Speed * dt));
  if (Name().find("Puffe_") != std::string::npos) {
    const Vec3 toTarget = target - self.Position();
    if (glm::length(toTarget) > 1e-6f)
      self.SetRotation(math::Slerp(self.Rotation(), math::LookRotation(toTarget, math::Up), 2.0f * dt));
  }
}

std::string AnimalsAnimationEvents::FindDirectionOfPuffe() const {
  const Transform& self = GetTransform();
  const Transform* target = nullptr;
  if (pathCounter >= 0 && pathCounter < static_cast<int>(WayPaths.size()))
    target = WayPaths[static_cast<size_t>(pathCounter)].Get();
  // Between the end of a lap and its restart there is no target: answer by the heading,
  // which for a puffer points at the target it just reached.
  if (!target) return self.Forward().z > 0.0f ? "LeftToRight" : "RightToLeft";
  return self.Position().z < target->Position().z ? "LeftToRight" : "RightToLeft";
}

void AnimalsAnimationEvents::KrakeAttackComplete() {
  PlayingAttackAnimation = false;
  hazards_render::SetAnimationIndex(&GetSceneObject(), CreatureAnimation::Patrol);
}

void AnimalsAnimationEvents::PuffeAttack() {
  PlayingAttackAnimation = false;
  hazards_render::SetAnimationIndex(&GetSceneObject(), CreatureAnimation::Patrol);
}

}  // namespace tp
