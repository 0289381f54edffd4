/*
 * Passes this component's enable and disable on to the stage object; an unset stage is skipped.
 */
#include "ui/ScreenStage.h"

namespace tp {

void ScreenStage::OnEnable() {
  if (SceneObject* stage = Stage.Get()) stage->SetActive(true);
}

void ScreenStage::OnDisable() {
  if (SceneObject* stage = Stage.Get()) stage->SetActive(false);
}

}  // namespace tp
