#include "ui/CoinCollectAnimation.h"

#include "platform/assets/Prefab.h"
#include "profile/UserProfile.h"
#include "ui/SlerpTest.h"

namespace tp {

void CoinCollectAnimation::StartCoinnimation(int coinValue) {
  if (coinValue <= 0) return;
  unlaunched_ += coinValue;
  StartRoutine(CoinFly(coinValue));
}

Routine CoinCollectAnimation::CoinFly(int coinValue) {
  for (int i = 0; i < coinValue; ++i) {
    --unlaunched_;
    SceneObject* templ = CoinObject.Get();
    Transform* from = CoinStartPosition.Get();
    Transform* to = CoinEndPosition.Get();
    if (!templ || !from || !to) {
      // Nowhere to fly: show the coin at once.
      UserProfile::ShowHeldCoins(kCoinWorth);
    } else {
      SceneObject* coin = Prefabs::Clone(*templ, &GetSceneObject());
      coin->GetTransform().SetPosition(from->Position());
      coin->SetActive(true);
      if (SlerpTest* flight = coin->GetComponent<SlerpTest>()) {
        flight->startPosition = from->Position();
        flight->endPosition = to->Position();
        flight->coinsToAdd = kCoinWorth;
        flight->StartAnimationProcess(true);
      } else {
        UserProfile::ShowHeldCoins(kCoinWorth);
      }
    }
    co_await Seconds{0.04f};
  }
}

void CoinCollectAnimation::OnDisable() {
  // Deactivation stops the payout routines; what they had not launched shows at once.
  if (unlaunched_ > 0) {
    int owed = unlaunched_ * kCoinWorth;
    unlaunched_ = 0;
    UserProfile::ShowHeldCoins(owed);
  }
}

}  // namespace tp
