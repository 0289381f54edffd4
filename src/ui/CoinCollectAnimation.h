#pragma once
#include "platform/core/Component.h"

namespace tp {

// Brings a kept award onto the coin counters as flying coins, 25 each, from
// CoinStartPosition to CoinEndPosition. The coins are saved before they fly.
class CoinCollectAnimation : public Component, public OneInstance<CoinCollectAnimation> {
 public:
  static constexpr int kCoinWorth = 25;

  Handle<SceneObject> CoinObject;
  Handle<Transform> CoinStartPosition;
  Handle<Transform> CoinEndPosition;

  void Awake() override { RegisterInstance(this); }
  void OnDisable() override;

  // coinValue is a number of coins, not of coin units.
  void StartCoinnimation(int coinValue);

  int UnlaunchedCoins() const { return unlaunched_; }

 private:
  Routine CoinFly(int coinValue);

  int unlaunched_ = 0;  // coins of running payouts that have not left yet
};

}  // namespace tp
