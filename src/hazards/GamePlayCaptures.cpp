// Capture sequences of the sea creatures: operations of GamePlay.
#include <string>

#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/CaptureRider.h"
#include "hazards/HazardsRender.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "profile/UserProfile.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"

namespace tp {

namespace {
SceneObject* LevelChild(const Handle<SceneObject>& level, const std::string& path) {
  SceneObject* root = level.Get();
  return root ? root->Find(path) : nullptr;
}

Transform* LevelChildTransform(const Handle<SceneObject>& level, const std::string& path) {
  SceneObject* o = LevelChild(level, path);
  return o ? &o->GetTransform() : nullptr;
}

SceneObject* ObjectOf(const Handle<Transform>& t) { return t ? &t->GetSceneObject() : nullptr; }

void MissingObject(const std::string& what) {
  Log::Error("capture: the level has no \"" + what + "\"; the capture ends at once");
}
}  // namespace

// A shield ends the matter before any state here changes. Otherwise play stops and the sink leads
// to LevelFail; unlike the other captures there is no way back to swimming.
void GamePlay::CaughtByShark(SceneObject* shark) {
  if (EscapeSharkWithShield(shark)) return;
  isCaughtByShark = true;
  heldBy_ = CreatureKind::Shark;
  GameEvents::CaptureBegun.Raise(CreatureKind::Shark, shark ? shark->Name() : std::string("Shark"));
  SceneObject* bubbles = shark ? shark->Find("BubbleParticles") : nullptr;
  SceneObject* smoke = LevelChild(currentLevelObject, "SmokeParticles");
  if (bubbles && smoke) {
    const Vec3 p = bubbles->GetTransform().Position();
    smoke->GetTransform().SetPosition(Vec3(-4.0f, p.y, p.z));
    smoke->SetActive(true);
  }
  if (UserProfile* profile = UserProfile::Instance()) profile->IsGameStart = false;
  hazards_render::SetAnimationIndex(ObjectOf(MyPlayer), 15);
  StartRoutine(MovePlayerTowardsDown());
}

// heldBy_ is set before the carry starts, because EndCapture raises CaptureEnded only when it has
// a value, even if the carry gives up at once.
void GamePlay::PlayerCaughtByKrake(std::string objectName) {
  heldBy_ = CreatureKind::Kraken;
  StartRoutine(MovePlayerTowardsUp(std::move(objectName)));
}

void GamePlay::PlayerCaughtByPuffe(std::string objectName, std::string leftRight) {
  heldBy_ = CreatureKind::PufferFish;
  StartRoutine(MovePlayerTowardsLeftRight(std::move(objectName), std::move(leftRight)));
}

void GamePlay::PlayerCaughtByOctopus(std::string objectName, Transform* octopus) {
  CaughtByOctopus = true;
  Octopus = octopus;
  heldBy_ = CreatureKind::Octopus;
  StartRoutine(MovePlayerTowardsOctopus(std::move(objectName)));
}

// Sinks the marker 15 units in 2 s: progress grows by 0.5 a second, so after 1 s it is 7.5 units
// down. Without a marker the level fails at once, since play has already been stopped.
Routine GamePlay::MovePlayerTowardsDown() {
  co_await NextFrame{};
  if (SceneObject* blood = Particle_Blood.Get()) blood->SetActive(true);
  Handle<Transform> marker = LevelChildTransform(currentLevelObject, "JoyStickCube");
  if (!marker) {
    MissingObject("JoyStickCube");
    LevelFail();
    co_return;
  }
  CaptureRider rider(!IsUseJoyStick, MyPlayer.Get(), script_Ref.Get(), *marker);
  // Read after the rider is built: in path mode its constructor moves the marker to the character,
  // and the old position would make the character jump.
  const Vec3 start = marker->Position();
  const Vec3 end = start - Vec3(0, 15, 0);
  float t = 0;
  for (;;) {
    // The level was replaced under the sink: nothing of it is left to fail.
    if (!marker) co_return;
    rider.Place(*marker, math::Lerp(start, end, t));
    co_await NextFrame{};
    t += Time::DeltaTime() * 0.5f;
    if (t >= 1.0f) {
      LevelFail();
      co_return;
    }
  }
}

// Rate 1 and delay 1 make a kraken's hold last about 2 s: one second of carry, one until the swim
// resumes.
Routine GamePlay::MovePlayerTowardsUp(std::string objectName) {
  return CarryPlayerTo("SeaAnimals/" + objectName + "UpPosition", 1.0f, 1.0f);
}

// A swimmer caught by "Puffe_1" with "LeftToRight" lands at "SeaAnimals/PuffeLeftPos_1". Rate 2
// takes half a second and the delay another half, so the hold lasts about 1 s.
Routine GamePlay::MovePlayerTowardsLeftRight(std::string objectName, std::string leftRight) {
  // Puffers fall into two groups: a "1" anywhere in the name, or anything else.
  const bool firstGroup = objectName.find('1') != std::string::npos;
  const bool leftToRight = leftRight == "LeftToRight";
  return CarryPlayerTo(
      std::string("SeaAnimals/") + (leftToRight ? "PuffeLeftPos_" : "PuffeRightPos_") + (firstGroup ? "1" : "2"), 2.0f,
      0.5f);
}

Routine GamePlay::CarryPlayerTo(std::string landingPath, float speed, float swimDelay) {
  co_await NextFrame{};
  Handle<Transform> marker = LevelChildTransform(currentLevelObject, "JoyStickCube");
  Transform* landing = LevelChildTransform(currentLevelObject, landingPath);
  if (!marker || !landing) {
    MissingObject(!marker ? "JoyStickCube" : landingPath);
    // Ending through the usual path clears IsCaughtbyAnyAnimal; left set, it would block later
    // grabs.
    ChangeAnimationToSwim();
    co_return;
  }
  CaptureRider rider(!IsUseJoyStick, MyPlayer.Get(), script_Ref.Get(), *marker);
  const Vec3 start = marker->Position();
  const Vec3 end = landing->Position();
  hazards_render::SetAnimationIndex(ObjectOf(MyPlayer), 9);
  float t = 0;
  for (;;) {
    if (!marker) co_return;
    rider.Place(*marker, math::Lerp(start, end, t));
    co_await NextFrame{};
    t += speed * Time::DeltaTime();
    if (t >= 1.0f) {
      // The follower goes on when the capture ends (ChangeAnimationToSwim), not before.
      Invoke("ChangeAnimationToSwim", swimDelay);
      co_return;
    }
  }
}

// Draws the marker and the holder to the octopus in about 0.2 s, makes both its children and
// leaves the release to ChangeAnimationToSwim_Octopus 2 s later. The local handle keeps the
// captor, so a change of the Octopus member shows that the capture was ended elsewhere.
Routine GamePlay::MovePlayerTowardsOctopus(std::string /*objectName*/) {
  co_await NextFrame{};
  Handle<Transform> octopus = Octopus;
  Handle<Transform> marker = LevelChildTransform(currentLevelObject, "JoyStickCube");
  Handle<Transform> holder = LevelChildTransform(currentLevelObject, "CharacterParent");
  Transform* up = octopus ? octopus->Find("OctopusUpPosition") : nullptr;
  if (!marker || !holder || !up) {
    MissingObject(!marker ? "JoyStickCube" : !holder ? "CharacterParent" : "OctopusUpPosition");
    if (octopus)
      if (auto* animal = octopus->GetSceneObject().GetComponent<AnimalsAnimationEvents>())
        animal->PlayingAttackAnimation = false;
    Octopus.Reset();
    FalseCaughtByOctopus();
    co_return;
  }
  CaptureRider rider(!IsUseJoyStick, MyPlayer.Get(), script_Ref.Get(), *marker);
  const Vec3 start = marker->Position();
  const Vec3 end = up->Position();
  const Quat held = math::Euler(Vec3(-90, 90, 0));
  hazards_render::SetAnimationIndex(ObjectOf(MyPlayer), 11);
  float t = 0;
  for (;;) {
    if (!marker || !holder || !octopus) co_return;
    if (Octopus != octopus) {
      // Let go before it drew the character in (the finish took it): it patrols on.
      if (auto* animal = octopus->GetSceneObject().GetComponent<AnimalsAnimationEvents>())
        animal->PlayingAttackAnimation = false;
      co_return;
    }
    const Vec3 p = math::Lerp(start, end, t);
    holder->SetPosition(p);
    // The turn eases: at 0.02 s a frame it covers 4% of the remaining angle, so it is not complete
    // after 0.2 s and the exact angles are set after the loop.
    holder->SetRotation(math::Slerp(holder->Rotation(), held, 2.0f * Time::DeltaTime()));
    rider.Place(*marker, p);
    co_await NextFrame{};
    t += Time::DeltaTime() / 0.2f;
    if (t >= 1.0f) break;
  }
  // As children they follow the patrol, which may go on once PlayingAttackAnimation is cleared
  // below. ChangeAnimationToSwim_Octopus looks for them here by name.
  marker->SetParent(octopus.Get(), true);
  holder->SetParent(octopus.Get(), true);
  holder->SetEulerAngles(Vec3(-90, 90, 0));
  if (auto* animal = octopus->GetSceneObject().GetComponent<AnimalsAnimationEvents>())
    animal->PlayingAttackAnimation = false;
  Invoke("ChangeAnimationToSwim_Octopus", 2.0f);
  if (!rider.Active()) co_return;
  // Path mode: the character rides inside the holder while the octopus carries it, and the
  // path follower must not swim it out of the octopus's arms meanwhile.
  while (Octopus == octopus && octopus && holder) {
    // Resetting Octopus at the release ends this loop, and Place stops the follower anew each
    // frame until then.
    rider.Place(*marker, holder->Position());
    co_await NextFrame{};
  }
}

namespace {
// Path mode: the capture is over, so the character swims on, past the creature.
void ResumeAfterCapture(const GamePlay& game, WayPointManager* follower) {
  if (game.IsUseJoyStick || !follower) return;
  CaptureRider::SkipPastReach(game, follower, game.CaptureAnimal.Get());
  CaptureRider::ResumeFollower(game, follower);
}
}  // namespace

// Ends a kraken or puffer capture. The follower is resumed before EndCapture, so listeners of
// CaptureEnded find it already set.
void GamePlay::ChangeAnimationToSwim() {
  IsCaughtbyAnyAnimal = false;
  hazards_render::SetAnimationIndex(ObjectOf(MyPlayer), 10);
  ResumeAfterCapture(*this, script_Ref.Get());
  EndCapture();
}

// A second call finds heldBy_ empty and does nothing, so one capture raises one event. The kind is
// copied and the field cleared before the raise, so a listener that gets back here returns at
// once.
void GamePlay::EndCapture() {
  if (!heldBy_) return;
  releasedBy_ = CaptureAnimal;
  releasedAt_ = Time::GameTime();
  const CreatureKind kind = *heldBy_;
  heldBy_.reset();
  GameEvents::CaptureEnded.Raise(kind);
}

// The release has two steps: the marker and holder go back to the level and the octopus to its
// patrol state now, and FalseCaughtByOctopus clears the flags 1 s later, so no creature grabs the
// swimmer in between.
void GamePlay::ChangeAnimationToSwim_Octopus() {
  // Already let go (the finish took the character, or the octopus is gone): nothing to do.
  if (!Octopus) return;
  Transform* octopus = Octopus.Get();
  SceneObject* level = currentLevelObject.Get();
  if (level) {
    if (Transform* marker = octopus->Find("JoyStickCube")) marker->SetParent(&level->GetTransform(), true);
    if (Transform* holder = octopus->Find("CharacterParent")) holder->SetParent(&level->GetTransform(), true);
  }
  hazards_render::SetAnimationIndex(ObjectOf(MyPlayer), 12);
  hazards_render::SetAnimationIndex(&octopus->GetSceneObject(), 0);
  Octopus.Reset();
  Invoke("FalseCaughtByOctopus", 1.0f);
}

void GamePlay::FalseCaughtByOctopus() {
  IsCaughtbyAnyAnimal = false;
  CaughtByOctopus = false;
  ResumeAfterCapture(*this, script_Ref.Get());
  EndCapture();
}

// Compares by address, so another creature of the same kind is not covered, and the moment ends
// once kReleaseGraceSeconds have passed in full.
bool GamePlay::JustLetGoBy(const Transform& creature) const {
  // A steering player can swim away at once; only the path follower needs the moment.
  return !IsUseJoyStick && releasedBy_.Get() == &creature && Time::GameTime() - releasedAt_ < kReleaseGraceSeconds;
}

}  // namespace tp
