#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/device/Haptics.h"

struct _SDL_GameController;

namespace tp {

// Haptics through game-controller rumble; without a controller every call does nothing.
// Patterns play over time: call Poll() once a frame.
class SdlHaptics : public IHaptics {
 public:
  SdlHaptics() = default;
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Open();
  void Close();
  void Poll();
  bool HasController() const { return controller_ != nullptr; }

  void Vibrate(int milliseconds) override;
  void VibratePattern(const std::vector<int>& pattern, int repeat = -1) override;
  void Cancel() override;
  void DefaultVibration() override;

 private:
  void FindController();
  void Rumble(int milliseconds);
  void Advance();

  _SDL_GameController* controller_ = nullptr;
  bool ownsSubsystem_ = false;
  std::vector<int> pattern_;
  size_t step_ = 0;
  uint32_t stepEnds_ = 0;
};

}  // namespace tp
