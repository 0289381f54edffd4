/*
 * Keeps one power's count label and toggle tint in step with the profile and the session. Both are
 * refreshed on enable and on each count event received while enabled; an empty count reads "0" on
 * enable and "+" after an event.
 */
#include "ui/PowerCountUpdater.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"

namespace tp {

void PowerCountUpdater::OnEnable() {
  UserProfile::OnPowerCountUpdated.Subscribe(this, &PowerCountUpdater::OnPowerCountUpdated);
  // An ID of 0 or less leaves the label's existing text alone until the first event.
  if (powerID > 0) Show(false);
  ShowChoice();
}

void PowerCountUpdater::OnDisable() {
  UserProfile::OnPowerCountUpdated.Unsubscribe(this, &PowerCountUpdater::OnPowerCountUpdated);
}

// The argument is ignored: any power's change refreshes this counter.
void PowerCountUpdater::OnPowerCountUpdated(const std::string&) {
  Show(true);
  ShowChoice();
}

void PowerCountUpdater::ShowChoice() {
  Button* button = GetComponent<Button>();
  if (!button) return;  // a plain counter (no toggle)
  const GamePlay* game = GamePlay::Instance();
  const bool picked = game && game->IsPowerChosen(powerID);
  const bool available = game && game->CanChoosePower(powerID);
  // A picked power stays clickable even when CanChoosePower says no, so the pick can still be
  // undone.
  button->interactable = picked || available;
  if (Image* image = GetComponent<Image>()) image->color = picked ? kPicked : available ? kIdle : kUnavailable;
}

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
