#include "ui/CoinTextUpdater.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "profile/ProfileDocuments.h"
#include "profile/UserProfile.h"

namespace tp {

void CoinTextUpdater::OnEnable() {
  UserProfile::OnCoinsUpdated.Subscribe(this, &CoinTextUpdater::OnCoinsUpdatedEvent);
  Invoke("UpdateCoin", 0.1f);
}

void CoinTextUpdater::OnDisable() {
  UserProfile::OnCoinsUpdated.Unsubscribe(this, &CoinTextUpdater::OnCoinsUpdatedEvent);
}

void CoinTextUpdater::UpdateCoin() { OnCoinsUpdatedEvent(UserProfile::ShownCoinBalance(), false); }

void CoinTextUpdater::OnCoinsUpdatedEvent(int currentBalance, bool isDeduct) {
  Text* label = txtCoins.Get();
  if (!label) return;
  if (isDeduct) {
    StartRoutine(CountRoll());
  } else {
    label->text = std::to_string(currentBalance);
  }
}

Routine CoinTextUpdater::CountRoll() {
  // The roll starts from what is shown; a label that is not a number starts from the
  // balance itself rather than from an invented zero.
  std::optional<int> shown = txtCoins ? ParseDecimal(txtCoins->text) : std::nullopt;
  const int start = shown ? *shown : UserProfile::ShownCoinBalance();
  startValue_ = start;
  float t = 0;
  elapsed_ = 0;
  while (true) {
    const int balance = UserProfile::ShownCoinBalance();
    const double v = start + (static_cast<double>(balance) - start) * math::Clamp01(t);
    if (Text* label = txtCoins.Get()) label->text = std::to_string(static_cast<long long>(v));
    co_await NextFrame{};
    t += Time::DeltaTime();
    elapsed_ = t;
    if (t >= 1) break;
  }
  if (Text* label = txtCoins.Get()) label->text = std::to_string(UserProfile::ShownCoinBalance());
  co_await NextFrame{};
}

}  // namespace tp
