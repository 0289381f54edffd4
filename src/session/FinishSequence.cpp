// The treasure and the ride to the boat, and GamePlay's entry point for them.
#include "session/FinishSequence.h"

#include "hazards/HazardsRender.h"
#include "platform/core/Time.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "session/CaptureRider.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"

namespace tp {

namespace {
Transform* LevelChild(const Handle<SceneObject>& level, const char* name) {
  SceneObject* root = level.Get();
  SceneObject* o = root ? root->Find(name) : nullptr;
  return o ? &o->GetTransform() : nullptr;
}

void SetLevelChildActive(const Handle<SceneObject>& level, const char* name, bool active) {
  if (Transform* t = LevelChild(level, name)) t->GetSceneObject().SetActive(active);
}

SceneObject* ObjectOf(const Handle<Transform>& t) { return t ? &t->GetSceneObject() : nullptr; }
}  // namespace

void FinishSequence::GotTreasure() {
  GamePlay& g = game_;
  UserProfile* profile = UserProfile::Instance();
  if (!profile || !profile->IsGameStart) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PositiveSoundPlay();
  profile->IsGameStart = false;
  g.MarkTreasureReached();
  // The chest is a star too: counted before the win is kept, so its best stars hold it.
  const int stars = g.CountStar();
  // Won here: kept now, so a game closed during the ride or the result screen loses nothing;
  // the result screen only shows what is already saved.
  GamePlay::KeepWin(stars);
  GameEvents::TreasureReached.Raise(stars);
  g.StartRoutine(g.StartFillStarBar(g.CollectedStar));
  // The breath bar stays as it is until the result screen: the in-level screen stays whole.
  // Touched in an octopus's arms: it lets go now, or the marker and the character stay its
  // children and the ride to the boat never finds them.
  if (g.Octopus) g.ChangeAnimationToSwim_Octopus();
  g.StartRoutine(MovePlayerToBoat());
}

Routine FinishSequence::MovePlayerToBoat() {
  GamePlay& g = game_;
  co_await NextFrame{};
  Handle<Transform> m = LevelChild(g.currentLevelObject, "JoyStickCube");
  Transform* endPoint = LevelChild(g.currentLevelObject, "EndPoint");
  Transform* final1 = LevelChild(g.currentLevelObject, "EndPointFinal_1");
  Transform* final2 = LevelChild(g.currentLevelObject, "EndPointFinal_2");
  if (!m || !endPoint || !final1 || !final2) co_return;
  const Vec3 stops[3] = {endPoint->Position(), final1->Position(), final2->Position()};

  SetLevelChildActive(g.currentLevelObject, "ConfettiBlast", true);
  SetLevelChildActive(g.currentLevelObject, "Chest", false);
  hazards_render::SetAnimationIndex(ObjectOf(g.MyPlayer), SwimmerAnimation::SwimToEnd);
  if (SceneObject* chest = g.Object_Chest.Get()) chest->SetActive(true);
  CaptureRider rider(!g.IsUseJoyStick, g.MyPlayer.Get(), g.script_Ref.Get(), *m);

  // Phase 1 runs its progress to 1.5: the marker arrives after 1.5 s and rests until 2.25 s.
  const float rates[3] = {1.0f / 1.5f, 1.0f, 1.0f};
  const float ends[3] = {1.5f, 1.0f, 1.0f};
  for (int phase = 0; phase < 3; ++phase) {
    if (!m) co_return;
    if (phase == 1) hazards_render::SetAnimationIndex(ObjectOf(g.MyPlayer), SwimmerAnimation::Cheer);
    if (phase == 2)
      if (SceneObject* chest = g.Object_Chest.Get()) chest->SetActive(false);
    const Vec3 a = m->Position();
    const Vec3 b = stops[phase];
    rider.Place(*m, a);
    co_await NextFrame{};
    for (float t = Time::DeltaTime() * rates[phase]; t < ends[phase]; t += Time::DeltaTime() * rates[phase]) {
      if (!m) co_return;
      rider.Place(*m, math::Lerp(a, b, t));
      co_await NextFrame{};
    }
    if (!m) co_return;
    rider.Place(*m, b);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayLevelCompleteSound();
  g.Invoke("LevelComplete", 0.5f);
}

// --- GamePlay's entry point ---

void GamePlay::GotTreasure() { finish_.GotTreasure(); }

}  // namespace tp
