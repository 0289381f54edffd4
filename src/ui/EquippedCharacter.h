#pragma once
#include "ui/DisplayAnimation.h"

namespace tp {

class Animator;
class SceneObject;

// The result screens' character: `holder`'s children are the characters in order (child c - 1
// is character c). Shows the equipped character wearing the equipped dress, hides the others
// and returns the shown character's animation controller (null when there is none to show).
Animator* ShowEquippedCharacter(SceneObject* holder);

// The result character's state that plays the equipped dance (the first one for none).
ResultAnimation EquippedDanceState();

}  // namespace tp
