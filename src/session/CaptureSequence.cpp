// The creatures' captures, and GamePlay's entry points for them.
#include "session/CaptureSequence.h"

#include <algorithm>
#include <string>

#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/HazardsRender.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "profile/UserProfile.h"
#include "session/CaptureRider.h"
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

// The point drawn in to keep a swimmer landed there inside the level camera's view, with
// GamePlay::kLandingInsideView to spare on every side (or the middle, where the view is smaller).
Vec3 InsideTheView(const GamePlay& g, const Vec3& landing) {
  const Camera* cam = g.MainCamera_GamePlay.Get();
  if (!cam) return landing;
  const Vec4 view = cam->PixelRect();
  const Vec3 s = cam->WorldToScreenPoint(landing);
  if (view.z <= 0 || view.w <= 0 || s.z <= 0) return landing;
  const Vec3 a = cam->ScreenToWorldPoint(Vec3(view.x, view.y, s.z));
  const Vec3 b = cam->ScreenToWorldPoint(Vec3(view.x + view.z, view.y + view.w, s.z));
  auto clamp = [](float v, float lo, float hi) {
    if (lo > hi) return (lo + hi) * 0.5f;
    return std::clamp(v, lo, hi);
  };
  const float m = GamePlay::kLandingInsideView;
  Vec3 out = landing;
  out.y = clamp(landing.y, std::min(a.y, b.y) + m, std::max(a.y, b.y) - m);
  out.z = clamp(landing.z, std::min(a.z, b.z) + m, std::max(a.z, b.z) - m);
  return out;
}

void MissingObject(const std::string& what) {
  Log::Error("capture: the level has no \"" + what + "\"; the capture ends at once");
}
}  // namespace

void CaptureSequence::CaughtByShark(SceneObject* shark) {
  GamePlay& g = game_;
  if (g.EscapeSharkWithShield(shark)) return;
  g.BeginCapture(CreatureKind::Shark, shark ? &shark->GetTransform() : nullptr);
  heldBy_ = CreatureKind::Shark;
  GameEvents::CaptureBegun.Raise(CreatureKind::Shark, shark ? shark->Name() : std::string("Shark"));
  SceneObject* bubbles = shark ? shark->Find("BubbleParticles") : nullptr;
  SceneObject* smoke = LevelChild(g.currentLevelObject, "SmokeParticles");
  if (bubbles && smoke) {
    const Vec3 p = bubbles->GetTransform().Position();
    smoke->GetTransform().SetPosition(Vec3(-4.0f, p.y, p.z));
    smoke->SetActive(true);
  }
  if (UserProfile* profile = UserProfile::Instance()) profile->IsGameStart = false;
  hazards_render::SetAnimationIndex(ObjectOf(g.MyPlayer), SwimmerAnimation::Caught);
  g.StartRoutine(MovePlayerTowardsDown());
}

void CaptureSequence::PlayerCaughtByKrake(std::string objectName) {
  heldBy_ = CreatureKind::Kraken;
  game_.StartRoutine(MovePlayerTowardsUp(std::move(objectName)));
}

void CaptureSequence::PlayerCaughtByPuffe(std::string objectName, std::string leftRight) {
  heldBy_ = CreatureKind::PufferFish;
  game_.StartRoutine(MovePlayerTowardsLeftRight(std::move(objectName), std::move(leftRight)));
}

void CaptureSequence::PlayerCaughtByOctopus(std::string objectName, Transform* octopus) {
  // Through the head's contact the capture is marked already; a direct call marks it here.
  game_.BeginCapture(CreatureKind::Octopus, octopus);
  game_.Octopus = octopus;
  heldBy_ = CreatureKind::Octopus;
  game_.StartRoutine(MovePlayerTowardsOctopus(std::move(objectName)));
}

Routine CaptureSequence::MovePlayerTowardsDown() {
  GamePlay& g = game_;
  co_await NextFrame{};
  if (SceneObject* blood = g.Particle_Blood.Get()) blood->SetActive(true);
  Handle<Transform> marker = LevelChildTransform(g.currentLevelObject, "JoyStickCube");
  if (!marker) {
    MissingObject("JoyStickCube");
    g.LevelFail();
    co_return;
  }
  CaptureRider rider(!g.IsUseJoyStick, g.MyPlayer.Get(), g.script_Ref.Get(), *marker);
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
      g.LevelFail();
      co_return;
    }
  }
}

Routine CaptureSequence::MovePlayerTowardsUp(std::string objectName) {
  return CarryPlayerTo("SeaAnimals/" + objectName + "UpPosition", 1.0f, 1.0f);
}

Routine CaptureSequence::MovePlayerTowardsLeftRight(std::string objectName, std::string leftRight) {
  // Puffers fall into two groups: a "1" anywhere in the name, or anything else.
  const bool firstGroup = objectName.find('1') != std::string::npos;
  const bool leftToRight = leftRight == "LeftToRight";
  return CarryPlayerTo(
      std::string("SeaAnimals/") + (leftToRight ? "PuffeLeftPos_" : "PuffeRightPos_") + (firstGroup ? "1" : "2"), 2.0f,
      0.5f);
}

Routine CaptureSequence::CarryPlayerTo(std::string landingPath, float speed, float swimDelay) {
  GamePlay& g = game_;
  co_await NextFrame{};
  Handle<Transform> marker = LevelChildTransform(g.currentLevelObject, "JoyStickCube");
  Transform* landing = LevelChildTransform(g.currentLevelObject, landingPath);
  if (!marker || !landing) {
    MissingObject(!marker ? "JoyStickCube" : landingPath);
    ChangeAnimationToSwim();
    co_return;
  }
  CaptureRider rider(!g.IsUseJoyStick, g.MyPlayer.Get(), g.script_Ref.Get(), *marker);
  const Vec3 start = marker->Position();
  // Never out of the player's sight, whatever the window's shape.
  const Vec3 end = InsideTheView(g, landing->Position());
  hazards_render::SetAnimationIndex(ObjectOf(g.MyPlayer), SwimmerAnimation::Tumble);
  float t = 0;
  for (;;) {
    if (!marker) co_return;
    rider.Place(*marker, math::Lerp(start, end, t));
    co_await NextFrame{};
    t += speed * Time::DeltaTime();
    if (t >= 1.0f) {
      // The follower goes on when the capture ends (ChangeAnimationToSwim), not before.
      g.Invoke("ChangeAnimationToSwim", swimDelay);
      co_return;
    }
  }
}

Routine CaptureSequence::MovePlayerTowardsOctopus(std::string /*objectName*/) {
  GamePlay& g = game_;
  co_await NextFrame{};
  Handle<Transform> octopus = g.Octopus;
  Handle<Transform> marker = LevelChildTransform(g.currentLevelObject, "JoyStickCube");
  Handle<Transform> holder = LevelChildTransform(g.currentLevelObject, "CharacterParent");
  Transform* up = octopus ? octopus->Find("OctopusUpPosition") : nullptr;
  if (!marker || !holder || !up) {
    MissingObject(!marker ? "JoyStickCube" : !holder ? "CharacterParent" : "OctopusUpPosition");
    if (octopus)
      if (auto* animal = octopus->GetSceneObject().GetComponent<AnimalsAnimationEvents>())
        animal->PlayingAttackAnimation = false;
    g.Octopus.Reset();
    FalseCaughtByOctopus();
    co_return;
  }
  CaptureRider rider(!g.IsUseJoyStick, g.MyPlayer.Get(), g.script_Ref.Get(), *marker);
  const Vec3 start = marker->Position();
  const Vec3 end = up->Position();
  const Quat held = math::Euler(Vec3(-90, 90, 0));
  hazards_render::SetAnimationIndex(ObjectOf(g.MyPlayer), SwimmerAnimation::Struggle);
  float t = 0;
  for (;;) {
    if (!marker || !holder || !octopus) co_return;
    if (g.Octopus != octopus) {
      // Let go before it drew the character in (the finish took it): it patrols on.
      if (auto* animal = octopus->GetSceneObject().GetComponent<AnimalsAnimationEvents>())
        animal->PlayingAttackAnimation = false;
      co_return;
    }
    const Vec3 p = math::Lerp(start, end, t);
    holder->SetPosition(p);
    holder->SetRotation(math::Slerp(holder->Rotation(), held, 2.0f * Time::DeltaTime()));
    rider.Place(*marker, p);
    co_await NextFrame{};
    t += Time::DeltaTime() / 0.2f;
    if (t >= 1.0f) break;
  }
  marker->SetParent(octopus.Get(), true);
  holder->SetParent(octopus.Get(), true);
  holder->SetEulerAngles(Vec3(-90, 90, 0));
  if (auto* animal = octopus->GetSceneObject().GetComponent<AnimalsAnimationEvents>())
    animal->PlayingAttackAnimation = false;
  g.Invoke("ChangeAnimationToSwim_Octopus", 2.0f);
  if (!rider.Active()) co_return;
  // Path mode: the character rides inside the holder while the octopus carries it, and the
  // path follower must not swim it out of the octopus's arms meanwhile.
  while (g.Octopus == octopus && octopus && holder) {
    rider.Place(*marker, holder->Position());
    co_await NextFrame{};
  }
}

void CaptureSequence::ResumeAfterCapture() {
  WayPointManager* follower = game_.script_Ref.Get();
  if (game_.IsUseJoyStick || !follower) return;
  CaptureRider::SkipPastReach(game_, follower, game_.CaptureAnimal.Get());
  CaptureRider::ResumeFollower(game_, follower);
}

void CaptureSequence::ChangeAnimationToSwim() {
  // The kraken's or the puffer fish's end; an octopus's hold ends in FalseCaughtByOctopus.
  const bool pushed = heldBy_ == CreatureKind::PufferFish;
  game_.EndCapture(pushed ? CreatureKind::PufferFish : CreatureKind::Kraken);
  // Time to see where it landed and draw on, however little breath the push found.
  if (pushed) game_.breath_.TopUpAfterPush();
  hazards_render::SetAnimationIndex(ObjectOf(game_.MyPlayer), SwimmerAnimation::SwimOn);
  ResumeAfterCapture();
  Released();
}

void CaptureSequence::Released() {
  if (!heldBy_) return;
  releasedBy_ = game_.CaptureAnimal;
  releasedAt_ = Time::GameTime();
  const CreatureKind kind = *heldBy_;
  heldBy_.reset();
  GameEvents::CaptureEnded.Raise(kind);
}

void CaptureSequence::ChangeAnimationToSwim_Octopus() {
  GamePlay& g = game_;
  // Already let go (the finish took the character, or the octopus is gone): nothing to do.
  if (!g.Octopus) return;
  Transform* octopus = g.Octopus.Get();
  SceneObject* level = g.currentLevelObject.Get();
  if (level) {
    if (Transform* marker = octopus->Find("JoyStickCube")) marker->SetParent(&level->GetTransform(), true);
    if (Transform* holder = octopus->Find("CharacterParent")) holder->SetParent(&level->GetTransform(), true);
  }
  hazards_render::SetAnimationIndex(ObjectOf(g.MyPlayer), SwimmerAnimation::SwimFree);
  hazards_render::SetAnimationIndex(&octopus->GetSceneObject(), CreatureAnimation::Patrol);
  g.Octopus.Reset();
  g.Invoke("FalseCaughtByOctopus", 1.0f);
}

void CaptureSequence::FalseCaughtByOctopus() {
  game_.EndCapture(CreatureKind::Octopus);
  ResumeAfterCapture();
  Released();
}

bool CaptureSequence::JustLetGoBy(const Transform& creature) const {
  // A steering player can swim away at once; only the path follower needs the moment.
  return !game_.IsUseJoyStick && releasedBy_.Get() == &creature &&
         Time::GameTime() - releasedAt_ < GamePlay::kReleaseGraceSeconds;
}

void CaptureSequence::Forget() {
  heldBy_.reset();
  releasedBy_.Reset();
}

// --- GamePlay's entry points ---

void GamePlay::CaughtByShark(SceneObject* shark) { capture_.CaughtByShark(shark); }

void GamePlay::PlayerCaughtByKrake(std::string objectName) { capture_.PlayerCaughtByKrake(std::move(objectName)); }

void GamePlay::PlayerCaughtByPuffe(std::string objectName, std::string leftRight) {
  capture_.PlayerCaughtByPuffe(std::move(objectName), std::move(leftRight));
}

void GamePlay::PlayerCaughtByOctopus(std::string objectName, Transform* octopus) {
  capture_.PlayerCaughtByOctopus(std::move(objectName), octopus);
}

void GamePlay::ChangeAnimationToSwim() { capture_.ChangeAnimationToSwim(); }

void GamePlay::ChangeAnimationToSwim_Octopus() { capture_.ChangeAnimationToSwim_Octopus(); }

void GamePlay::FalseCaughtByOctopus() { capture_.FalseCaughtByOctopus(); }

bool GamePlay::JustLetGoBy(const Transform& creature) const { return capture_.JustLetGoBy(creature); }

}  // namespace tp
