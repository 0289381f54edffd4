#pragma once
#include "platform/core/Component.h"

namespace tp {

class Text;

// Keeps a coin label in step with the profile's balance; a spending rolls the number down.
class CoinTextUpdater : public Component {
 public:
  Handle<Text> txtCoins;

  void OnEnable() override;
  void OnDisable() override;

  void UpdateCoin();
  void OnCoinsUpdatedEvent(int currentBalance, bool isDeduct);

 private:
  Routine CountRoll();

  int startValue_ = 0;
  float elapsed_ = 0;
};

}  // namespace tp
