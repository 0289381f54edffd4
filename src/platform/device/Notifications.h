#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tp {

struct NotificationColor {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const NotificationColor&, const NotificationColor&) = default;
};

struct NotificationAction {
  std::string identifier;
  std::string title;
};

// What a scheduled notification shows and how it alerts.
struct NotificationContent {
  std::string title;
  std::string message;
  NotificationColor background;
  bool sound = true;
  bool vibrate = true;
  bool lights = true;
  std::string bigIcon;
  std::string soundName;  // empty: none
  std::string channel = "default";
  std::vector<NotificationAction> actions;
};

// The local notification scheduler. Scheduling an id that is already scheduled replaces it.
class INotifications {
 public:
  virtual ~INotifications() = default;
  virtual void ScheduleRepeating(int id, int64_t delayMs, int64_t intervalMs, const NotificationContent& content) = 0;
  virtual void ScheduleOnce(int id, int64_t delayMs, const NotificationContent& content) = 0;
  // One-off with an id chosen by the scheduler; returns that id.
  virtual int ScheduleOnce(std::chrono::milliseconds delay, const NotificationContent& content) = 0;
  virtual void Cancel(int id) = 0;
};

}  // namespace tp
