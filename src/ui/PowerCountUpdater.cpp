/*
 * Draws the counter of the power named by powerID and, where the object has a Button, its toggle
 * state. The count comes from the profile's power list and the pick from GamePlay. Both are drawn
 * on enable and again whenever the profile reports a changed count.
 */
#include "ui/PowerCountUpdater.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "ui/PowerUnlockRule.h"

namespace tp {

void PowerCountUpdater::Awake() {
  // Kept before ShowChoice first replaces the picture; without it an unpicked power could not get
  // its own picture back.
  if (const Image* image = GetComponent<Image>()) idleSprite_ = image->sprite;
}

void PowerCountUpdater::OnEnable() {
  UserProfile::OnPowerCountUpdated.Subscribe(this, &PowerCountUpdater::OnPowerCountUpdated);
  // An empty count reads "0" on opening and turns to "+" only after a count update. A powerID of 0
  // leaves the label alone here.
  if (powerID > 0) Show(false);
  ShowChoice();
}

void PowerCountUpdater::OnDisable() {
  UserProfile::OnPowerCountUpdated.Unsubscribe(this, &PowerCountUpdater::OnPowerCountUpdated);
}

// The argument is ignored, so a change to another power redraws this counter too.
void PowerCountUpdater::OnPowerCountUpdated(const std::string&) {
  Show(true);
  ShowChoice();
}

std::string PowerCountUpdater::UnlockText(int powerId) {
  return "Opens at level " + std::to_string(PowerUnlockRule::UnlockLevel(powerId));
}

void PowerCountUpdater::ShowChoice() {
  Button* button = GetComponent<Button>();
  if (!button) return;  // a plain counter (no toggle)
  const GamePlay* game = GamePlay::Instance();
  const UserProfile* profile = UserProfile::Instance();
  const bool picked = game && game->IsPowerChosen(powerID);
  const bool available = game && game->CanChoosePower(powerID);
  // A picked power never shows as locked, and without a profile nothing does.
  const bool locked = !picked && profile && !profile->GetPowerUnlockStatus(powerID);
  button->interactable = picked || available;
  if (Image* image = GetComponent<Image>()) {
    // Lit by its own brighter picture, not by a tint: a tint can only darken.
    image->sprite = picked && pickedSprite ? pickedSprite : idleSprite_;
    image->color = picked || available ? kLit : kUnavailable;
  }
  if (Text* unlock = txtUnlock.Get()) {
    if (locked) unlock->text = UnlockText(powerID);
    unlock->GetSceneObject().SetActive(locked);
    if (Text* count = txtCount.Get()) count->GetSceneObject().SetActive(!locked);
  }
}

// A count of 3 reads "3"; zero or less reads "+" or "0", depending on emptyAsPlus.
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
