#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/AnimatorController.h"

namespace tp {

class RenderWorld;

// Plays the clip that its controller maps to the current value of the controller's integer
// parameter ("AnimationIndex" / "AnimatorIndex"). Setting the parameter to a value with a
// state starts that state's clip from 0 at once; the clip then advances in the engine's
// animation pass (after routines, before LateUpdate) and poses the object's children.
// Animation events call a method by name on every component of this object that has it,
// exactly once each time the clip passes their time, even when one long frame jumps over it.
class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  ~Animator() override;

  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  const AnimatorController::State* CurrentState() const { return state_; }
  // The state's name, or "" when there is none.
  std::string CurrentStateName() const { return state_ ? state_->name : std::string(); }
  // Seconds into the current clip (within one pass for looping clips).
  float StateTime() const { return time_; }
  // Passes of the current clip so far: 0.5 is half way; a looping clip counts on past 1.
  float NormalizedTime() const;

  // One step of `deltaTime` seconds of game time (the world's animation pass calls this).
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Enter(const AnimatorController::State* state);
  // False when the event changed the state or switched this animator off.
  bool Fire(const AnimationClip::Event& e);
  bool FireBetween(const AnimationClip& clip, float from, float to, bool includeFrom);

  std::map<std::string, int, std::less<>> ints_;
  const AnimatorController::State* state_ = nullptr;
  std::shared_ptr<AnimatorController> stateOwner_;  // keeps state_ valid
  float time_ = 0;
  float total_ = 0;
  bool passStart_ = true;  // events at the clip's start are still due
  uint64_t serial_ = 0;    // bumps on every state entry
  std::weak_ptr<RenderWorld> world_;
};

}  // namespace tp
