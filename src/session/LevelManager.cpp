#include "session/LevelManager.h"

namespace tp {

void LevelManager::OnEnable() {
  if (SceneObject* chest = Object_Chest.Get()) chest->SetActive(false);
}

}  // namespace tp
