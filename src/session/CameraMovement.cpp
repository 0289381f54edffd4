#include "session/CameraMovement.h"

#include <algorithm>

#include "session/GamePlay.h"

namespace tp {

void CameraMovement::OnEnable() {
  GamePlay* game = GamePlay::Instance();
  const CameraStartClass* entry = game ? game->CurrentCameraEntry() : nullptr;
  if (!entry) return;  // the session reports the missing entry when it spawns
  CameraStartPos = entry->StartPos;
  CameraEndPos = entry->EndPos;
}

void CameraMovement::LateUpdate() {
  if (GamePlay* game = GamePlay::Instance(); game && game->MyPlayer) target = game->MyPlayer;
  Transform* t = target.Get();
  Transform* self = thisTransform.Get();
  if (!t || !self) return;
  // Lower bound first, then the upper one, so a band given upside down still ends at its top.
  const float h = std::min(std::max(t->Position().y + posY, CameraEndPos.y), CameraStartPos.y);
  self->SetPosition(Vec3(posX, h, posZ));
}

}  // namespace tp
