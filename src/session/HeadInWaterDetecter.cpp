#include "session/HeadInWaterDetecter.h"

#include <string>

#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/HazardsRender.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"

namespace tp {

namespace {
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool GameStarted() {
  const UserProfile* p = UserProfile::Instance();
  return p && p->IsGameStart;
}
}  // namespace

void HeadInWaterDetecter::StartAttack(SceneObject& creature) {
  if (AudioManager* audio = AudioManager::Instance()) audio->MediumVibrate();
  if (auto* animal = creature.GetComponent<AnimalsAnimationEvents>()) animal->PlayingAttackAnimation = true;
  hazards_render::SetAnimationIndex(&creature, CreatureAnimation::Attack);
}

void HeadInWaterDetecter::OnTriggerEnter(Collider& other) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  SceneObject& obj = other.GetSceneObject();
  const std::string& name = obj.Name();

  if (name == "SurfaceCollider") {
    yPos = GetTransform().Position().y;
    return;
  }
  if (name == "BubbleSphere") {
    ++bubbles_;
    game->OnTriggerStayBubbleSphere(&obj.GetTransform());
    return;
  }
  if (Contains(name, "Krake_")) {
    if (!GameStarted() || game->IsCaughtbyAnyAnimal || game->JustLetGoBy(obj.GetTransform())) return;
    game->BeginCapture(CreatureKind::Kraken, &obj.GetTransform());
    StartAttack(obj);
    GameEvents::CaptureBegun.Raise(CreatureKind::Kraken, name);
    game->PlayerCaughtByKrake("Krake");
    return;
  }
  if (Contains(name, "Puffe_")) {
    if (!GameStarted() || game->IsCaughtbyAnyAnimal || game->JustLetGoBy(obj.GetTransform())) return;
    game->BeginCapture(CreatureKind::PufferFish, &obj.GetTransform());
    StartAttack(obj);
    GameEvents::CaptureBegun.Raise(CreatureKind::PufferFish, name);
    const auto* animal = obj.GetComponent<AnimalsAnimationEvents>();
    game->PlayerCaughtByPuffe(name, animal ? animal->FindDirectionOfPuffe() : std::string("RightToLeft"));
    return;
  }
  if (Contains(name, "Octopus_")) {
    if (!GameStarted() || game->CaughtByOctopus || game->IsCaughtbyAnyAnimal) return;
    game->BeginCapture(CreatureKind::Octopus, &obj.GetTransform());
    StartAttack(obj);
    GameEvents::CaptureBegun.Raise(CreatureKind::Octopus, name);
    game->PlayerCaughtByOctopus(name, &obj.GetTransform());
    return;
  }
  if (name == "StarParent") {
    if (!GameStarted()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCoinCollectSound();
    obj.SetActive(false);
    if (SceneObject* star = obj.Parent()) {
      if (star->ChildCount() > 1) star->GetChild(1)->SetActive(false);
      if (SceneObject* burst = star->Find("StarParticle")) burst->SetActive(true);
    }
    GameEvents::StarCollected.Raise(game->CountStar());
    game->CollectStar();
  }
}

void HeadInWaterDetecter::OnTriggerStay(Collider& other) {
  // The head's volume reaches well past its centre, so it stays in the thin surface volume
  // while the head is drawn above the water line; what the player sees decides: the side of
  // the drawn line the head's centre is on.
  if (other.GetSceneObject().Name() != "SurfaceCollider" || bubbles_ > 0 || !GameStarted()) return;
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  const Aabb& surface = other.Bounds();
  const float line = (surface.min.y + surface.max.y) * 0.5f;
  const float y = GetTransform().Position().y;
  const bool flip = game->IsPlayerInWater ? y > line + kWaterLineHalf : y < line - kWaterLineHalf;
  if (flip) game->OnTriggerExitOfPlayerFromSurface();
}

void HeadInWaterDetecter::OnTriggerExit(Collider& other) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  SceneObject& obj = other.GetSceneObject();
  const std::string& name = obj.Name();
  if (name == "SurfaceCollider") {
    // The side the head left on decides, not the crossing count: a head that dips into the
    // surface and leaves where it came from has not crossed it.
    const Aabb& surface = other.Bounds();
    const bool underWater = GetTransform().Position().y < (surface.min.y + surface.max.y) * 0.5f;
    if (GameStarted() && underWater != game->IsPlayerInWater) game->OnTriggerExitOfPlayerFromSurface();
    return;
  }
  if (name == "BubbleSphere") {
    bubbles_ = bubbles_ > 0 ? bubbles_ - 1 : 0;
    if (GameStarted()) game->OnTriggerExitBubbleSphere(&obj.GetTransform());
  }
}

}  // namespace tp
