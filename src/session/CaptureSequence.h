#pragma once
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "session/GameEvents.h"

namespace tp {

class GamePlay;
class SceneObject;
class Transform;

// A creature's hold on the swimmer, from the catch to the swim on: the shark sinks it, the
// kraken and the puffer fish carry it to their landing spots, the octopus draws it in and lets
// go later. Its routines run on the session; the per-level flags it changes stay GamePlay's
// fields and change through GamePlay's setters.
class CaptureSequence {
 public:
  explicit CaptureSequence(GamePlay& game) : game_(game) {}
  CaptureSequence(const CaptureSequence&) = delete;
  CaptureSequence& operator=(const CaptureSequence&) = delete;

  void CaughtByShark(SceneObject* shark);
  void PlayerCaughtByKrake(std::string objectName);
  void PlayerCaughtByPuffe(std::string objectName, std::string leftRight);
  void PlayerCaughtByOctopus(std::string objectName, Transform* octopus);
  // The kraken's or the puffer fish's carry is over: the swimmer swims on.
  void ChangeAnimationToSwim();
  // The octopus lets go of the marker and the character (after its hold, or at the finish).
  void ChangeAnimationToSwim_Octopus();
  // A second after the octopus let go, or at once when its hold could not start.
  void FalseCaughtByOctopus();

  bool JustLetGoBy(const Transform& creature) const;
  // Level start: nothing holds the swimmer and nothing has just let go.
  void Forget();

 private:
  Routine MovePlayerTowardsDown();
  Routine MovePlayerTowardsUp(std::string objectName);
  Routine MovePlayerTowardsLeftRight(std::string objectName, std::string leftRight);
  Routine MovePlayerTowardsOctopus(std::string objectName);
  // Kraken and puffer: carry the caught player to the level's `landingPath` in 1/speed seconds.
  Routine CarryPlayerTo(std::string landingPath, float speed, float swimDelay);
  // Path mode: the capture is over, so the character swims on, past the creature.
  void ResumeAfterCapture();
  // Says which creature let go, and starts its grace.
  void Released();

  GamePlay& game_;
  // The creature holding the swimmer, so the release can say which one let go.
  std::optional<CreatureKind> heldBy_;
  Handle<Transform> releasedBy_;
  double releasedAt_ = 0;
};

}  // namespace tp
