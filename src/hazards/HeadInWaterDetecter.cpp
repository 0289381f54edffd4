/*
 * Turns the head collider's trigger contacts into game operations by looking at the other object's
 * name. Entering can note the surface height, give air in a bubble, begin a creature's capture or
 * collect a star; leaving ends a bubble or toggles the water state. Creature grabs share
 * IsCaughtbyAnyAnimal, which is set here before the capture starts and cleared by GamePlay when it
 * ends, so one creature holds the swimmer at a time.
 */
#include "hazards/HeadInWaterDetecter.h"

#include <string>

#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/HazardsRender.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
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
  hazards_render::SetAnimationIndex(&creature, 1);
}

// The 3 s count from the grab, not the release: a kraken's carry of 1 s plus a 1 s swim delay
// leaves about 1 s of grace, a puffer's 0.5 s plus 0.5 s about 2 s.
bool HeadInWaterDetecter::JustReleasedBy(const SceneObject& creature) const {
  // The grab and the swim delay take up to 2 s; the same creature then lets the swimmer by
  // for a moment instead of grabbing it again and again on the way back to the path.
  const GamePlay* game = GamePlay::Instance();
  return game && !game->IsUseJoyStick && lastCaptor_.Get() == &creature && Time::GameTime() - lastCaptureAt_ < 3.0;
}

void HeadInWaterDetecter::NoteCapture(SceneObject& creature) {
  lastCaptor_ = Handle<SceneObject>(&creature);
  lastCaptureAt_ = Time::GameTime();
}

void HeadInWaterDetecter::OnTriggerEnter(Collider& other) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  SceneObject& obj = other.GetSceneObject();
  const std::string& name = obj.Name();

  if (name == "SurfaceCollider") {
    // OnTriggerExit compares against this height to tell a real crossing.
    yPos = GetTransform().Position().y;
    return;
  }
  if (name == "BubbleSphere") {
    game->OnTriggerStayBubbleSphere(&obj.GetTransform());
    return;
  }
  if (Contains(name, "Krake_")) {
    if (!GameStarted() || game->IsCaughtbyAnyAnimal || JustReleasedBy(obj)) return;
    NoteCapture(obj);
    game->IsCaughtbyAnyAnimal = true;
    StartAttack(obj);
    game->PlayerCaughtByKrake("Krake");
    return;
  }
  if (Contains(name, "Puffe_")) {
    if (!GameStarted() || game->IsCaughtbyAnyAnimal || JustReleasedBy(obj)) return;
    NoteCapture(obj);
    game->IsCaughtbyAnyAnimal = true;
    StartAttack(obj);
    // The direction comes from the creature's current target; without the component the swimmer is
    // carried as for "RightToLeft".
    const auto* animal = obj.GetComponent<AnimalsAnimationEvents>();
    game->PlayerCaughtByPuffe(name, animal ? animal->FindDirectionOfPuffe() : std::string("RightToLeft"));
    return;
  }
  if (Contains(name, "Octopus_")) {
    if (!GameStarted() || game->CaughtByOctopus || game->IsCaughtbyAnyAnimal) return;
    game->IsCaughtbyAnyAnimal = true;
    game->CaughtByOctopus = true;
    StartAttack(obj);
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
    // The count goes up first because CollectStar fills the bar to the mark of the current count.
    game->CollectedStar += 1;
    game->CollectStar();
  }
}

void HeadInWaterDetecter::OnTriggerExit(Collider& other) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  SceneObject& obj = other.GetSceneObject();
  const std::string& name = obj.Name();
  // Leaving at exactly the entry height is not a crossing, so the water state does not flip.
  if (name == "SurfaceCollider" && GetTransform().Position().y != yPos) {
    if (GameStarted()) game->OnTriggerExitOfPlayerFromSurface();
    return;
  }
  if (name == "BubbleSphere" && GameStarted()) game->OnTriggerExitBubbleSphere(&obj.GetTransform());
}

}  // namespace tp
