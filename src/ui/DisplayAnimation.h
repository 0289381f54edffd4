#pragma once

namespace tp {

class Animator;

// The states of the display characters' controllers (their integer "AnimatorIndex", not the
// swimmer's "AnimationIndex"), by the names the prefab generator gives them
// (tools/make_prefabs.py, "StoreCharacter" and "ResultCharacter"). Both stand at 0, "Idle".

// The store's preview character: Dance_<id> is dance <id> of the store.
enum class StoreAnimation : int {
  Idle = 0,
  Dance_1 = 1,
  Dance_2 = 2,
  Dance_3 = 3,
  Dance_4 = 4,
  Dance_5 = 5,
  Dance_6 = 6,
  Dance_7 = 7,
  Dance_8 = 8,
  Dance_9 = 9,
  Dance_10 = 10,
  Dance_11 = 11,
};

// The result screens' character: a cheer after a won level, a slump after a lost one, then
// the player's own dance (EquippedDance_<id> is 100 + dance id).
enum class ResultAnimation : int {
  Idle = 0,
  Victory_1 = 1,
  Victory_2 = 2,
  Victory_3 = 3,
  Victory_4 = 4,
  Defeat_1 = 5,
  Defeat_2 = 6,
  Defeat_3 = 7,
  EquippedDance_1 = 101,
  EquippedDance_2 = 102,
  EquippedDance_3 = 103,
  EquippedDance_4 = 104,
  EquippedDance_5 = 105,
  EquippedDance_6 = 106,
  EquippedDance_7 = 107,
  EquippedDance_8 = 108,
  EquippedDance_9 = 109,
  EquippedDance_10 = 110,
  EquippedDance_11 = 111,
};

// The store's dance `danceId` (1..11); -1, no dance, stands idle.
StoreAnimation StoreDance(int danceId);
// The result character's dance `danceId` (1..11).
ResultAnimation EquippedDance(int danceId);
ResultAnimation RandomVictory();  // one of Victory_1..Victory_4
ResultAnimation RandomDefeat();   // one of Defeat_1..Defeat_3

// "AnimatorIndex" on a display character: the one place the screens set it. Nothing
// happens without an animator.
void SetAnimatorIndex(Animator* animator, StoreAnimation state);
void SetAnimatorIndex(Animator* animator, ResultAnimation state);

}  // namespace tp
