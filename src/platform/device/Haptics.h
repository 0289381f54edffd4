#pragma once
#include <vector>

namespace tp {

// The haptics plugin and the device's own vibration.
class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void Vibrate(int milliseconds) = 0;
  // Alternating wait / vibrate durations in ms, starting with a wait; `repeat` -1 plays once.
  virtual void VibratePattern(const std::vector<int>& pattern, int repeat = -1) = 0;
  virtual void Cancel() = 0;
  // The device's default vibration.
  virtual void DefaultVibration() = 0;
};

}  // namespace tp
