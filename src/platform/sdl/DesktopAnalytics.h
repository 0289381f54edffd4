#pragma once
#include <string>

#include "platform/device/Analytics.h"
#include "platform/core/Devices.h"

namespace tp {

// Analytics kept on the machine: one JSON line per event appended to analytics.jsonl in
// the data folder ({"time", "session", "event", "status", "progression"}). The log is
// opened append-only and never through a link; past `maxBytes` it moves to
// analytics.jsonl.1 (replacing the older one) and a new log begins.
class DesktopAnalytics : public IAnalytics {
 public:
  static constexpr long long kDefaultMaxBytes = 1ll << 20;
  DesktopAnalytics(IDataFolder& files, const IClock& clock, std::string fileName = "analytics.jsonl",
                   long long maxBytes = kDefaultMaxBytes);
  ~DesktopAnalytics() override;

  void Initialize() override;  // also starts a session
  void StartSession() override;
  void EndSession() override;
  void AddProgressionEvent(ProgressionStatus status, std::string_view progression) override;
  void AddDesignEvent(std::string_view eventId) override;

  const std::string& SessionId() const { return session_; }

 private:
  void Append(const std::string& event, const char* status = nullptr, std::string_view progression = {});

  IDataFolder& files_;
  const IClock& clock_;
  std::string fileName_;
  std::string session_;
  long long maxBytes_;
  bool initialized_ = false;
  bool warned_ = false;
};

}  // namespace tp
