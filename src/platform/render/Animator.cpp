#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/render/RenderWorld.h"

namespace tp {

Animator::~Animator() {
  if (auto w = world_.lock()) w->Remove(*this);
}

void Animator::OnEnable() {
  auto w = RenderWorld::Shared();
  world_ = w;
  w->Add(*this);
  if (!state_ && controller) Enter(controller->Find(GetInteger(controller->parameter)));
}

void Animator::OnDisable() {
  if (auto w = world_.lock()) w->Remove(*this);
}

void Animator::SetInteger(std::string_view name, int value) {
  auto it = ints_.find(name);
  if (it == ints_.end())
    ints_.emplace(std::string(name), value);
  else
    it->second = value;
  if (!controller || name != controller->parameter) return;
  const AnimatorController::State* next = controller->Find(value);
  if (next && (next != state_ || stateOwner_ != controller)) Enter(next);
}

int Animator::GetInteger(std::string_view name) const {
  if (auto it = ints_.find(name); it != ints_.end()) return it->second;
  if (controller && name == controller->parameter) return controller->defaultValue;
  return 0;
}

float Animator::NormalizedTime() const {
  if (!state_ || !state_->clip || state_->clip->length <= 0) return 0;
  return total_ / state_->clip->length;
}

void Animator::Enter(const AnimatorController::State* state) {
  state_ = state;
  stateOwner_ = state ? controller : nullptr;
  time_ = 0;
  total_ = 0;
  passStart_ = true;
  ++serial_;
}

bool Animator::Fire(const AnimationClip::Event& e) {
  uint64_t serial = serial_;
  Handle<Animator> self(this);
  // Snapshot: a called method may add or remove components.
  std::vector<Handle<Component>> targets;
  for (auto& c : GetSceneObject().Components())
    if (const TypeInfo* t = c->Type(); t && t->FindMethod(e.function)) targets.emplace_back(c.get());
  if (targets.empty())
    Log::Error("animation event \"" + e.function + "\" of state \"" + CurrentStateName() + "\" on \"" +
               GetSceneObject().Path() + "\": no component here has that method");
  for (auto& h : targets)
    if (Component* c = h.Get()) c->CallMethod(e.function, e.arg);
  Animator* me = self.Get();
  return me && me->serial_ == serial && me->IsActiveAndEnabled();
}

bool Animator::FireBetween(const AnimationClip& clip, float from, float to, bool includeFrom) {
  for (const auto& e : clip.events) {
    if (e.time > to) break;
    if (e.time > from || (includeFrom && e.time == from))
      if (!Fire(e)) return false;
  }
  return true;
}

void Animator::Advance(float deltaTime) {
  // A controller set or swapped in code starts in the state of the parameter's value.
  if (controller && stateOwner_ != controller) Enter(controller->Find(GetInteger(controller->parameter)));
  if (!state_ || !state_->clip) return;
  std::shared_ptr<AnimationClip> clip = state_->clip;  // an event may switch states
  float dt = deltaTime * speed * state_->speed;
  if (!(dt >= 0)) dt = 0;
  float len = clip->length;

  if (len <= 0) {
    bool due = passStart_;
    passStart_ = false;
    if (due && !FireBetween(*clip, 0, 0, true)) return;
    clip->Apply(GetSceneObject(), 0);
    return;
  }

  if (!clip->loop) {
    float from = time_;
    float to = std::min(len, time_ + dt);
    bool includeFrom = passStart_;
    passStart_ = false;
    time_ = to;
    total_ = to;
    if (!FireBetween(*clip, from, to, includeFrom)) return;
  } else {
    float from = time_;
    float left = dt;
    total_ += dt;
    // One pass of the clip per turn; a long frame fires every pass it crosses.
    for (int pass = 0; pass < 10000; ++pass) {
      // Rounding must never turn what is left of a frame into an extra pass.
      bool crosses = from + left >= len;
      float to = crosses ? len : from + left;
      bool includeFrom = passStart_;
      passStart_ = false;
      left = crosses ? left - (len - from) : 0;
      time_ = to;
      if (!FireBetween(*clip, from, to, includeFrom)) return;
      if (left <= 0) break;
      from = 0;
      time_ = 0;
      passStart_ = true;
    }
    if (left > 0) time_ = std::fmod(left, len);  // far too long a frame: skip the rest
  }
  clip->Apply(GetSceneObject(), time_);
}

}  // namespace tp
