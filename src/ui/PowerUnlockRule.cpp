/*
 * Raises the stored unlock flags that the player's current level has earned; repeated calls change
 * nothing.
 */
#include "ui/PowerUnlockRule.h"

#include "platform/core/Engine.h"
#include "profile/UserProfile.h"

namespace tp {

void PowerUnlockRule::Apply() {
  if (!Engine::HasCurrent()) return;
  IPreferences* prefs = Engine::Current().GetDevices().prefs;
  if (!prefs) return;
  const int level = UserProfile::UserCurrentLevel();
  for (const PowerData& power : UserProfile::PowerDetails()) {
    // At level 5, powers 1 and 2 (levels 2 and 4) pass, while power 3 waits for 6.
    if (power._powerId <= 0 || level < UnlockLevel(power._powerId)) continue;
    const std::string key = PreferenceKey(power._powerId);
    if (prefs->GetInt(key, 0) == 0) prefs->SetInt(key, 1);
  }
}

}  // namespace tp
