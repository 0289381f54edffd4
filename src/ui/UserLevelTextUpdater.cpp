#include "ui/UserLevelTextUpdater.h"

#include "platform/ui/Text.h"
#include "profile/UserProfile.h"

namespace tp {

void UserLevelTextUpdater::OnEnable() {
  UserProfile::OnUserLevelUpdated.Subscribe(this, &UserLevelTextUpdater::OnUserLevelUpdatedEvent);
  // At once as well (once the profile is read): a label that was hidden when the level
  // changed would show the old number until the delayed update.
  if (UserProfile::UserCurrentLevel() > 0) UpdateUserLevel();
  Invoke("UpdateUserLevel", 0.1f);
}

void UserLevelTextUpdater::OnDisable() {
  UserProfile::OnUserLevelUpdated.Unsubscribe(this, &UserLevelTextUpdater::OnUserLevelUpdatedEvent);
}

void UserLevelTextUpdater::UpdateUserLevel() { OnUserLevelUpdatedEvent(""); }

void UserLevelTextUpdater::OnUserLevelUpdatedEvent(const std::string&) {
  Text* label = txtLevel.Get();
  if (!label) return;
  const int level = UserProfile::UserCurrentLevel();
  const UserProfile* profile = UserProfile::Instance();
  const int played = profile ? profile->ActualLevelToLoad : level;
  if (NamePlayedLevel && played != level && played > 0) {
    label->text = (played <= 9 ? "Replay 0" : "Replay ") + std::to_string(played);
    return;
  }
  label->text = (level <= 9 ? "Level 0" : "Level ") + std::to_string(level);
}

}  // namespace tp
