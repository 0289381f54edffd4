#pragma once

namespace tp {

// The states of the swimmer's animation controller (its integer "AnimationIndex"), by the
// names the prefab generator gives them (tools/make_prefabs.py, "Character").
enum class SwimmerAnimation : int {
  Idle = 0,
  Swim = 1,
  Jump = 6,
  SwimToEnd = 7,
  Cheer = 8,
  Tumble = 9,
  SwimOn = 10,
  Struggle = 11,
  SwimFree = 12,
  Caught = 15,
};

// The states every creature's controller shares: it patrols (the shark's "Swim") or
// attacks (the shark's "Bite", the octopus's "Grab").
enum class CreatureAnimation : int { Patrol = 0, Attack = 1 };

// The store's and the result screens' characters have a controller of their own
// ("AnimatorIndex"): its states are named in ui/DisplayAnimation.h.

}  // namespace tp
