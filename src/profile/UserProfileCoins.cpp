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
    OnCoinsUpdated.Raise(newBalance, isDeduct);
    if (IPreferences* prefs = Prefs()) prefs->SetInt("TotalCoins", newBalance);
  }
}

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

void UserProfile::UpdateCurrentLevel() {
  if (!xdoc_userData) return;
  int level = 0;
  int previous = ActualLevelToLoad;  // the level just played
  int toLoad = 0;
  bool beyondLast = false;
  bool saved = EditAndSave([&](pugi::xml_node root) {
    pugi::xml_node node = ChildOrAdd(root, "UserLevel");
    level = SaturatingAdd(ParseDecimal(node.attribute("value").value()).value_or(_UserCurrentLevel), 1);
    AttributeOrAdd(node, "value").set_value(level);
    toLoad = level;
    if (level > TotalLevels) {
      beyondLast = true;
      toLoad = Random::Range(1, TotalLevels + 1);
      // Never the same level twice in a row, when there is another one to give.
      while (TotalLevels >= 2 && toLoad == previous) toLoad = Random::Range(1, TotalLevels + 1);
    }
  });
  if (!saved) return;
  _UserCurrentLevel = level;
  ActualLevelToLoad = toLoad;
  replayLevel_ = 0;  // progress moved on: nothing to go back to
  // The next start-up loads the same draw.
  if (beyondLast)
    if (IPreferences* prefs = Prefs()) prefs->SetInt("ActualLevel", toLoad);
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
