#pragma once
#include <string_view>

namespace tp {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);  // "start", "complete", "fail"

// The analytics service client.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  // Takes its configuration from its own settings.
  virtual void Initialize() = 0;
  virtual void StartSession() = 0;
  virtual void EndSession() = 0;
  virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
  // Something the player did that is no progression step (a power used), by its event id.
  virtual void AddDesignEvent(std::string_view eventId) = 0;
};

}  // namespace tp
