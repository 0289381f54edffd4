#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/core/Devices.h"
#include "platform/device/Notifications.h"

namespace tp {

// The notification schedule kept as a JSON file in the data folder (so it survives
// restarts) and shown through the desktop notification service when due while the game
// runs: call Poll() once a frame (it checks the clock about once a second).
class DesktopNotifications : public INotifications {
 public:
  struct Entry {
    LocalDateTime due;
    int64_t intervalMs = 0;  // 0: one-off
    NotificationContent content;
  };

  DesktopNotifications(IDataFolder& files, const IClock& clock, std::string fileName = "notifications.json");
  ~DesktopNotifications() override;

  void ScheduleRepeating(int id, int64_t delayMs, int64_t intervalMs, const NotificationContent& content) override;
  void ScheduleOnce(int id, int64_t delayMs, const NotificationContent& content) override;
  int ScheduleOnce(std::chrono::milliseconds delay, const NotificationContent& content) override;
  void Cancel(int id) override;

  // Shows what is due now; a repeating entry moves on to its next time after now.
  void Poll();
  const std::map<int, Entry>& Scheduled() const { return entries_; }

  // Shows one notification; defaults to libnotify (or a log line when it is unavailable).
  std::function<void(const NotificationContent&)> show;

 private:
  void Load();
  void Save();
  void Show(const NotificationContent& content);
  LocalDateTime DueIn(int64_t delayMs) const;

  IDataFolder& files_;
  const IClock& clock_;
  std::string fileName_;
  std::map<int, Entry> entries_;
  int nextId_ = 1000;
  int64_t lastCheck_ = INT64_MIN;
  bool notifyReady_ = false;
  bool notifyTried_ = false;
};

}  // namespace tp
