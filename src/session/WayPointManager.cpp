#include "session/WayPointManager.h"

#include <glm/geometric.hpp>

#include "hazards/HazardsRender.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "session/GamePlay.h"
#include "session/SessionRender.h"

namespace tp {

namespace {
constexpr float kReached = 0.1f;
constexpr float kJumpInSpeed = 0.7f;
constexpr float kSwimSpeed = 2.0f;
constexpr float kSamePoint = 0.00001f;
}  // namespace

void WayPointManager::OnEnable() { ResetToJumpInPoint(); }

void WayPointManager::ResetToJumpInPoint() {
  WayPaths = {};
  if (Transform* p = Pos_0.Get()) WayPaths.push_back(p->Position());
  canMove = false;
  ForgetJump();
}

void WayPointManager::StartMove() {
  pathCounter = 0;
  canMove = true;
}

void WayPointManager::JumpCompleted() {
  isJumpCompleted = true;
  hazards_render::SetAnimationIndex(&GetSceneObject(), SwimmerAnimation::Swim);
}

void WayPointManager::Update() { MoveStep(); }

void WayPointManager::MoveStep() {
  UserProfile* profile = UserProfile::Instance();
  GamePlay* game = GamePlay::Instance();
  // Never while a creature holds the character: its capture moves it, and a path handed
  // over meanwhile starts when the capture ends.
  if (!canMove || !profile || !profile->IsGameStart || !game || game->IsUseJoyStick || game->IsCaughtbyAnyAnimal)
    return;
  if (pathCounter < 0 || pathCounter >= static_cast<int>(WayPaths.size())) return;

  Transform& self = GetTransform();
  const Vec3 target = WayPaths[static_cast<size_t>(pathCounter)];
  if (glm::distance(self.Position(), target) < kReached) {
    ++pathCounter;
    return;
  }
  Transform* jump = Pos_0.Get();
  const bool toJumpIn =
      pathCounter == 1 && WayPaths.size() > 1 && jump && glm::distance(WayPaths[1], jump->Position()) < kSamePoint;
  Speed = toJumpIn ? kJumpInSpeed : kSwimSpeed;
  const float dt = Time::DeltaTime();
  self.SetPosition(math::MoveTowards(self.Position(), target, dt * Speed));
  if (SceneObject* line = session_render::LineObject(game->MyLineRenderer))
    line->GetTransform().SetPosition(self.Position());
  if (Speed == kSwimSpeed) {
    const Vec3 dir = target - self.Position();
    if (glm::length(dir) > 0) self.SetRotation(math::Slerp(self.Rotation(), math::LookRotation(dir), 2 * dt));
  }
}

void WayPointManager::OnTriggerEnter(Collider& other) {
  UserProfile* profile = UserProfile::Instance();
  GamePlay* game = GamePlay::Instance();
  if (!profile || !profile->IsGameStart || !game) return;
  const std::string& name = other.Name();
  if (name == "ChestBase" || name == "ChestTop") {
    game->GotTreasure();
  } else if (name == "Shark") {
    if (AudioManager* audio = AudioManager::Instance()) audio->MediumVibrate();
    game->CaughtByShark(&other.GetSceneObject());
  }
}

}  // namespace tp
