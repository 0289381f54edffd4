#include "ui/PowerCountUpdater.h"

#include "platform/ui/Text.h"
#include "profile/UserProfile.h"

namespace tp {

void PowerCountUpdater::OnEnable() {
  UserProfile::OnPowerCountUpdated.Subscribe(this, &PowerCountUpdater::OnPowerCountUpdated);
  if (powerID > 0) Show(false);
}

void PowerCountUpdater::OnDisable() {
  UserProfile::OnPowerCountUpdated.Unsubscribe(this, &PowerCountUpdater::OnPowerCountUpdated);
}

void PowerCountUpdater::OnPowerCountUpdated(const std::string&) { Show(true); }

void PowerCountUpdater::Show(bool emptyAsPlus) {
  Text* label = txtCount.Get();
  if (!label) return;
  const PowerData* power = nullptr;
  for (const PowerData& p : UserProfile::PowerDetails()) {
    if (p._powerId == powerID) {
      power = &p;
      break;
    }
  }
  // A counter for a power the profile does not list reads as an empty one.
  const int count = power ? power->_powerCount : 0;
  std::string shown = count < 1 ? std::string(emptyAsPlus ? "+" : "0") : std::to_string(count);
  label->text.swap(shown);
}

}  // namespace tp
