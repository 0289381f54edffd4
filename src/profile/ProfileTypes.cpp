/*
 * Registers UserProfile in the type tables, pairing text names with two of its fields and four of
 * its methods. The names are plain strings, so renaming a member leaves its registered name
 * unchanged.
 */
#include "profile/ProfileTypes.h"

#include "platform/assets/TypeBuilder.h"
#include "profile/UserProfile.h"

namespace tp {

void RegisterProfileTypes() {
  TypeBuilder<UserProfile>("UserProfile")
      .Field("TotalLevels", &UserProfile::TotalLevels)
      .Field("CharacterTexturesList", &UserProfile::CharacterTexturesList)
      .Method("UpdateCurrentLevel", &UserProfile::UpdateCurrentLevel)
      .Method("DecreaseCurrentLevel", &UserProfile::DecreaseCurrentLevel)
      .Method("OnPowerCountUpdate", &UserProfile::OnPowerCountUpdate)
      .Method("FireCoinUpdateEvent", &UserProfile::FireCoinUpdateEvent)
      .Register();
}

}  // namespace tp
