/*
 * Neither function touches its object: setting changes nothing and reading yields -1.
 */
#include "hazards/AnimationIndex.h"

#include "platform/core/SceneObject.h"

namespace tp {

void SetAnimationIndex(SceneObject* object, int value) {
  (void)object;
  (void)value;
}

int GetAnimationIndex(const SceneObject* object) {
  (void)object;
  return -1;
}

}  // namespace tp
