#include <algorithm>
#include <limits>

#include "platform/core/Random.h"
#include "platform/core/Devices.h"
#include "profile/ProfileDocuments.h"
#include "profile/UserProfile.h"

namespace tp {

// The file is written before memory changes and listeners hear of it: a change the disk
// refused is no change at all, and the balance shown always matches the one kept.
void UserProfile::ChangeCoins(int newBalance, bool isDeduct, const std::function<int(int)>& stored) {
  UserProfile* self = Instance();
  if (self && self->xdoc_userData) {
    bool saved = self->EditAndSave([&](pugi::xml_node root) {
      pugi::xml_node coins = ChildOrAdd(root, "CoinValue");
      auto old = ParseDecimal(coins.attribute("value").value());
      int value = old ? stored(*old) : newBalance;
      AttributeOrAdd(coins, "value").set_value(value);
    });
    if (!saved) return;
  }
  _CoinBalance = newBalance;
  if (OnCoinsUpdated.HasListeners()) {
    OnCoinsUpdated.Raise(ShownCoinBalance(), isDeduct);
    if (IPreferences* prefs = Prefs()) prefs->SetInt("TotalCoins", newBalance);
  }
}

void UserProfile::ShowHeldCoins(int coinValue) {
  const int shown = std::clamp(coinValue, 0, std::max(0, heldCoins_));
  if (shown == 0) return;
  heldCoins_ -= shown;
  if (OnCoinsUpdated.HasListeners()) OnCoinsUpdated.Raise(ShownCoinBalance(), false);
}

void UserProfile::ShowAllCoins() { ShowHeldCoins(heldCoins_); }

void UserProfile::AddCoins(int coinValue) {
  // The stored value moves by the same amount; it is not overwritten with the balance.
  ChangeCoins(SaturatingAdd(_CoinBalance, coinValue), false,
              [coinValue](int old) { return SaturatingAdd(old, coinValue); });
}

void UserProfile::DeductCoins(int coinValue) {
  // Callers check the price first; a larger deduction goes negative.
  int minus = coinValue == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -coinValue;
  ChangeCoins(SaturatingAdd(_CoinBalance, minus), true, [minus](int old) { return SaturatingAdd(old, minus); });
}

void UserProfile::ResetCoins() {
  // File and memory agree on what a reset means: nothing left.
  ChangeCoins(0, false, [](int) { return 0; });
}

void UserProfile::SetDirectCoins(int coinValue) {
  ChangeCoins(coinValue, false, [coinValue](int) { return coinValue; });
}

void UserProfile::FireCoinUpdateEvent(int coinValue) {
  if (!OnCoinsUpdated.HasListeners()) return;
  OnCoinsUpdated.Raise(coinValue, true);
  if (IPreferences* prefs = Prefs()) prefs->SetInt("TotalCoins", coinValue);
}

UserProfile::Advance UserProfile::AdvanceIn(pugi::xml_node root) {
  Advance a;
  const int previous = ActualLevelToLoad;  // the level just played
  pugi::xml_node node = ChildOrAdd(root, "UserLevel");
  a.level = SaturatingAdd(ParseDecimal(node.attribute("value").value()).value_or(_UserCurrentLevel), 1);
  AttributeOrAdd(node, "value").set_value(a.level);
  a.toLoad = a.level;
  if (a.level > TotalLevels) {
    a.beyondLast = true;
    a.toLoad = Random::Range(1, TotalLevels + 1);
    // Never the same level twice in a row, when there is another one to give.
    while (TotalLevels >= 2 && a.toLoad == previous) a.toLoad = Random::Range(1, TotalLevels + 1);
  }
  return a;
}

void UserProfile::TakeAdvance(const Advance& a) {
  _UserCurrentLevel = a.level;
  ActualLevelToLoad = a.toLoad;
  replayLevel_ = 0;  // progress moved on: nothing to go back to
  // The next start-up loads the same draw.
  if (a.beyondLast)
    if (IPreferences* prefs = Prefs()) prefs->SetInt("ActualLevel", a.toLoad);
}

void UserProfile::UpdateCurrentLevel() {
  if (!xdoc_userData) return;
  Advance a;
  if (!EditAndSave([&](pugi::xml_node root) { a = AdvanceIn(root); })) return;
  TakeAdvance(a);
  if (OnUserLevelUpdated.HasListeners()) OnUserLevelUpdated.Raise("");
}

bool UserProfile::CompleteLevel(int award, int stars, int replayLevel) {
  if (finished_) return true;  // kept already: paid once
  const bool replay = replayLevel != 0;
  FinishedLevel done{_UserCurrentLevel, ActualLevelToLoad, award, stars, GetBestStars(ActualLevelToLoad), replayLevel};
  Advance a;
  // Coins, best stars and level in the same document, written once: a stop at any moment
  // keeps all of it or none. The stored coins move by the award, as AddCoins moves them.
  if (xdoc_userData && !EditAndSave([&](pugi::xml_node root) {
        pugi::xml_node coins = ChildOrAdd(root, "CoinValue");
        auto old = ParseDecimal(coins.attribute("value").value());
        AttributeOrAdd(coins, "value").set_value(SaturatingAdd(old.value_or(_CoinBalance), award));
        BestStarsIn(root, done.templateNumber, stars);
        // A replay leaves the player's progress where it was.
        if (!replay) a = AdvanceIn(root);
      }))
    return false;
  _CoinBalance = SaturatingAdd(_CoinBalance, award);
  heldCoins_ = std::max(0, award);
  if (xdoc_userData && !replay) {
    TakeAdvance(a);
    advanceUnannounced_ = true;
  }
  finished_ = done;
  if (IPreferences* prefs = Prefs(); prefs && OnCoinsUpdated.HasListeners()) prefs->SetInt("TotalCoins", _CoinBalance);
  return true;
}

void UserProfile::CloseFinishedLevel() {
  finished_.reset();
  ShowAllCoins();
  if (!advanceUnannounced_) return;
  advanceUnannounced_ = false;
  if (OnUserLevelUpdated.HasListeners()) OnUserLevelUpdated.Raise("");
}

void UserProfile::DecreaseCurrentLevel() {
  if (!xdoc_userData || _UserCurrentLevel < 2) return;
  int level = 0;
  bool saved = EditAndSave([&](pugi::xml_node root) {
    pugi::xml_node node = ChildOrAdd(root, "UserLevel");
    level = SaturatingAdd(ParseDecimal(node.attribute("value").value()).value_or(_UserCurrentLevel), -1);
    AttributeOrAdd(node, "value").set_value(level);
  });
  if (!saved) return;
  _UserCurrentLevel = level;
  ActualLevelToLoad = level;
  // A one-off draw: "ActualLevel" keeps the stored one.
  if (_UserCurrentLevel > TotalLevels) ActualLevelToLoad = Random::Range(1, TotalLevels + 1);
  if (OnUserLevelUpdated.HasListeners()) OnUserLevelUpdated.Raise("");
}

}  // namespace tp
