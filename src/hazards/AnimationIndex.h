#pragma once

namespace tp {

class SceneObject;

// Sets the "AnimationIndex" parameter of the animation controller on `object`.
void SetAnimationIndex(SceneObject* object, int value);
// Reads it back; -1 when the object has no controller.
int GetAnimationIndex(const SceneObject* object);

}  // namespace tp
