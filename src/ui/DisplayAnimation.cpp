#include "ui/DisplayAnimation.h"

#include "platform/core/Random.h"
#include "platform/render/Animator.h"

namespace tp {

namespace {
constexpr const char* kParameter = "AnimatorIndex";

ResultAnimation RandomBetween(ResultAnimation first, ResultAnimation last) {
  return static_cast<ResultAnimation>(Random::Range(static_cast<int>(first), static_cast<int>(last) + 1));
}
}  // namespace

StoreAnimation StoreDance(int danceId) {
  return danceId == -1 ? StoreAnimation::Idle : static_cast<StoreAnimation>(danceId);
}

ResultAnimation EquippedDance(int danceId) {
  return static_cast<ResultAnimation>(static_cast<int>(ResultAnimation::EquippedDance_1) - 1 + danceId);
}

ResultAnimation RandomVictory() { return RandomBetween(ResultAnimation::Victory_1, ResultAnimation::Victory_4); }

ResultAnimation RandomDefeat() { return RandomBetween(ResultAnimation::Defeat_1, ResultAnimation::Defeat_3); }

void SetAnimatorIndex(Animator* animator, StoreAnimation state) {
  if (animator) animator->SetInteger(kParameter, static_cast<int>(state));
}

void SetAnimatorIndex(Animator* animator, ResultAnimation state) {
  if (animator) animator->SetInteger(kParameter, static_cast<int>(state));
}

}  // namespace tp
