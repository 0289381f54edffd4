#include <string>

#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "profile/UserProfile.h"
#include "session/CameraMovement.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "session/LevelManager.h"
#include "session/WayPointManager.h"

namespace tp {

std::string GamePlay::LevelAssetPath(int n) const {
  std::string path = "LevelPrefab/Level_" + std::to_string(n);
  if (IsUseJoyStick) path += IsObjectOutSideWater ? "_JoyStick_InWater" : "_JoyStick";
  return path;
}

void GamePlay::SpawnLevel() {
  UserProfile* profile = UserProfile::Instance();
  SceneObject* parent = LevelParent.Get();
  if (!profile || !parent) {
    Log::Error("GamePlay: cannot spawn a level without a profile and a LevelParent");
    return;
  }
  const int n = profile->ActualLevelToLoad;
  const std::string path = LevelAssetPath(n);
  const CameraStartClass* entry = CurrentCameraEntry();
  if (!entry) {
    Log::Error("GamePlay: level " + path + " has no entry in ListOfCameraAnimation; level not spawned");
    return;
  }

  // Built in the inactive staging holder first, so a missing or broken template leaves the
  // current level in place and nothing of the new one wakes before its references are taken.
  Engine& engine = Engine::Current();
  Result<SceneObject*> built = Prefabs::Instantiate(path, &engine.Staging());
  if (!built) {
    Log::Error("GamePlay: cannot load level template " + path + ": " + built.ErrorMessage());
    return;
  }
  SceneObject* level = built.Value();
  LevelManager* manager = level->GetComponent<LevelManager>();
  SceneObject* player = manager ? manager->MyPlayer.Get() : nullptr;
  WayPointManager* follower = player ? player->GetComponent<WayPointManager>() : nullptr;
  if (!follower) {
    Log::Error("GamePlay: level template " + path + " needs a LevelManager whose MyPlayer has a WayPointManager");
    engine.Destroy(level);
    return;
  }

  for (int i = parent->ChildCount() - 1; i >= 0; --i) engine.Destroy(parent->GetChild(i));

  currentLevelObject = level;
  MyPlayer = &player->GetTransform();
  Particle_Bubble = manager->Particle_Bubble;
  Particle_Blood = manager->Particle_Blood;
  Object_Chest = manager->Object_Chest;
  script_Ref = follower;
  follower->ForgetJump();
  MyLineRenderer = manager->MyLineRenderer;

  if (Camera* cam = MainCamera_GamePlay.Get()) {
    if (CameraMovement* follow = cam->GetComponent<CameraMovement>()) {
      follow->target = MyPlayer;
      follow->SetEnabled(false);
    }
    cam->GetTransform().SetPosition(entry->StartPos);
  }

  // Dressed before it wakes, so no frame shows the template's own look.
  SetCharacterLookFromStore();
  SetTextureToCatcherFromStore(false);
  if (ListOfPlayers.size() >= 3) ChangeBotDress();

  // Moving it under the (active) parent is the activation: the level's own handlers run now.
  const std::string name = level->Name();
  level->SetParent(parent, false);
  if (!level->ActiveSelf()) level->SetActive(true);
  GameEvents::LevelSpawned.Raise(n, name);
}

}  // namespace tp
