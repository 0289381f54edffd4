#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace tp {

// One flying coin: flies from startPosition to endPosition on a gently bent line, faces its
// way, and shows coinsToAdd of the kept award on the counters when it lands.
class SlerpTest : public Component {
 public:
  Vec3 startPosition{0, 0, 0};
  Vec3 endPosition{0, 0, 0};
  float timeToTravel = 1;
  float TimeDecreaseFactor = 1;
  int coinsToAdd = 0;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  void StartAnimationProcess(bool pisSpread);
  void startAnimation(bool pisSpread);

  bool IsFlying() const { return flying_; }

 private:
  Routine Flight(bool isSmallSpread);
  void Land();

  float oldX = 0;
  float oldY = 0;
  Vec3 bending{0, -1, 0};
  bool flying_ = false;  // launched and not yet credited
};

}  // namespace tp
