// Stars, treasure and the finish: operations of GamePlay.
#include <algorithm>

#include "hazards/CaptureRider.h"
#include "hazards/HazardsRender.h"
#include "platform/core/Time.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"

namespace tp {

namespace {
SceneObject* StarParent(const Handle<Slider>& bar) {
  SceneObject* o = hazards_render::SliderObject(bar);
  return o ? o->Find("StarParent") : nullptr;
}

// The marks are uneven, 0.28, 0.67 and 1 for one, two and three stars; a fourth star, such as the
// treasure after three, keeps the bar full.
float StarMark(int starCount) {
  if (starCount <= 0) return 0.0f;
  if (starCount == 1) return 0.28f;
  if (starCount == 2) return 0.67f;
  return 1.0f;
}

Transform* LevelChild(const Handle<SceneObject>& level, const char* name) {
  SceneObject* root = level.Get();
  SceneObject* o = root ? root->Find(name) : nullptr;
  return o ? &o->GetTransform() : nullptr;
}

void SetLevelChildActive(const Handle<SceneObject>& level, const char* name, bool active) {
  if (Transform* t = LevelChild(level, name)) t->GetSceneObject().SetActive(active);
}
}  // namespace

void GamePlay::ResetStarPanel() {
  hazards_render::SetSliderValue(Slider_Star, 0.0f);
  // Both the lit picture and its glow: either left on shows the last level's star.
  if (SceneObject* stars = StarParent(Slider_Star))
    for (int i = 0; i < stars->ChildCount(); ++i) {
      SceneObject* icon = stars->GetChild(i);
      if (icon->ChildCount() > 0) icon->GetChild(0)->SetActive(false);
      if (SceneObject* glow = icon->Find("Particle")) glow->SetActive(false);
    }
}

void GamePlay::CollectStar() { StartRoutine(StartFillStarBar(CollectedStar)); }

// Takes the count by value, so a star collected during the fill does not change this run's target.
// Going from one star to two, the bar runs from 0.28 to 0.67; at t = 0.5 it shows 0.475. The loop
// stops at 0.95 of the way, after about 0.9 s, and the set after it closes the rest.
Routine GamePlay::StartFillStarBar(int starCount) {
  co_await NextFrame{};
  const float from = hazards_render::SliderValue(Slider_Star);
  const float to = StarMark(starCount);
  hazards_render::SetSliderValue(Slider_Star, from);
  co_await NextFrame{};
  for (float t = Time::DeltaTime() / 0.95f; t < 0.95f; t += Time::DeltaTime() / 0.95f) {
    hazards_render::SetSliderValue(Slider_Star, from + (to - from) * t);
    co_await NextFrame{};
  }
  hazards_render::SetSliderValue(Slider_Star, to);
  SceneObject* stars = StarParent(Slider_Star);
  // A count below 1 would give icon index -1.
  if (!stars || stars->ChildCount() == 0 || starCount < 1) co_return;
  // More stars than icons lights the last icon rather than reading past the list.
  Handle<SceneObject> icon = stars->GetChild(std::min(starCount, stars->ChildCount()) - 1);
  if (SceneObject* burst = icon->Find("Particle")) burst->SetActive(true);
  co_await Seconds{0.2f};
  // The icon can be destroyed during the wait, so the handle is tested again.
  if (!icon) co_return;
  if (SceneObject* lit = icon->Find("Image")) lit->SetActive(true);
}

void GamePlay::GotTreasure() {
  UserProfile* profile = UserProfile::Instance();
  if (!profile || !profile->IsGameStart) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PositiveSoundPlay();
  // Clearing the flag makes the treasure count once, since a second touch returns at the test
  // above; it also stops breath ticks and further grabs.
  profile->IsGameStart = false;
  CollectedStar += 1;
  GameEvents::TreasureReached.Raise(CollectedStar);
  StartRoutine(StartFillStarBar(CollectedStar));
  if (SceneObject* bar = hazards_render::SliderObject(Slider_Health)) bar->SetActive(false);
  // Touched in an octopus's arms: it lets go now, or the marker and the character stay its
  // children and the ride to the boat never finds them.
  if (Octopus) ChangeAnimationToSwim_Octopus();
  StartRoutine(MovePlayerToBoat());
}

// Rides the marker to the boat in three legs, about 2.25 s, 1 s and 1 s, and has LevelComplete
// follow half a second later. The rider is not released: play has stopped by now, so the follower
// is to stay still.
Routine GamePlay::MovePlayerToBoat() {
  co_await NextFrame{};
  Handle<Transform> m = LevelChild(currentLevelObject, "JoyStickCube");
  Transform* endPoint = LevelChild(currentLevelObject, "EndPoint");
  Transform* final1 = LevelChild(currentLevelObject, "EndPointFinal_1");
  Transform* final2 = LevelChild(currentLevelObject, "EndPointFinal_2");
  if (!m || !endPoint || !final1 || !final2) co_return;
  // Positions are copied, so the legs do not depend on the end points staying alive.
  const Vec3 stops[3] = {endPoint->Position(), final1->Position(), final2->Position()};

  SetLevelChildActive(currentLevelObject, "ConfettiBlast", true);
  SetLevelChildActive(currentLevelObject, "Chest", false);
  hazards_render::SetAnimationIndex(MyPlayer ? &MyPlayer->GetSceneObject() : nullptr, 7);
  if (SceneObject* chest = Object_Chest.Get()) chest->SetActive(true);
  CaptureRider rider(!IsUseJoyStick, MyPlayer.Get(), script_Ref.Get(), *m);

  // Phase 1 runs its progress to 1.5: the marker arrives after 1.5 s and rests until 2.25 s.
  const float rates[3] = {1.0f / 1.5f, 1.0f, 1.0f};
  const float ends[3] = {1.5f, 1.0f, 1.0f};
  for (int phase = 0; phase < 3; ++phase) {
    if (!m) co_return;
    if (phase == 1) hazards_render::SetAnimationIndex(MyPlayer ? &MyPlayer->GetSceneObject() : nullptr, 8);
    if (phase == 2)
      if (SceneObject* chest = Object_Chest.Get()) chest->SetActive(false);
    // Each leg starts where the marker is now; for the first leg in path mode that is the
    // character's position, because the rider has just moved it there.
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
    // The loop ends before it places the marker at its final progress, so the exact stop is set
    // here and the next leg starts from it.
    rider.Place(*m, b);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayLevelCompleteSound();
  Invoke("LevelComplete", 0.5f);
}

}  // namespace tp
