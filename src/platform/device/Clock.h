#pragma once
#include "platform/core/Devices.h"

namespace tp {

// The machine's local date and time.
class SystemClock : public IClock {
 public:
  LocalDateTime Now() const override;
};

// A clock that says what it is told: headless runs and tests.
class FixedClock : public IClock {
 public:
  explicit FixedClock(LocalDateTime now = {2026, 6, 1, 12, 0, 0}) : now_(now) {}
  LocalDateTime Now() const override { return now_; }
  void Set(LocalDateTime now) { now_ = now; }
  void Advance(int64_t seconds) { now_ = now_.AddSeconds(seconds); }

 private:
  LocalDateTime now_;
};

}  // namespace tp
