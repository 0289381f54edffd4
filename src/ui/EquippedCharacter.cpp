#include "ui/EquippedCharacter.h"

#include "hazards/HazardsRender.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "profile/UserProfile.h"

namespace tp {

Animator* ShowEquippedCharacter(SceneObject* holder) {
  const UserProfile* profile = UserProfile::Instance();
  if (!holder || !profile || holder->ChildCount() == 0) return nullptr;
  // An unknown character shows the first one rather than nobody.
  int shown = profile->CharacterID - 1;
  if (shown < 0 || shown >= holder->ChildCount()) shown = 0;
  for (int i = 0; i < holder->ChildCount(); ++i) holder->GetChild(i)->SetActive(i == shown);
  SceneObject* model = holder->GetChild(shown);
  const size_t c = static_cast<size_t>(shown);
  const int dress = profile->DressID - 1;
  if (c < profile->CharacterTexturesList.size()) {
    const auto& textures = profile->CharacterTexturesList[c].TextureList;
    if (dress >= 0 && dress < static_cast<int>(textures.size()))
      hazards_render::SetDressTexture(model, textures[static_cast<size_t>(dress)]);
  }
  return model->GetComponent<Animator>();
}

ResultAnimation EquippedDanceState() {
  const UserProfile* profile = UserProfile::Instance();
  const int dance = profile ? profile->AnimationID : 1;
  return EquippedDance(dance >= 1 && dance <= 11 ? dance : 1);
}

}  // namespace tp
