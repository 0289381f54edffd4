#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tp {

// Schedules the local reminders: three daily ones (ids 1-3) with a random message, the
// free-power shop notice (id 4) and a test notification. Daily reminders are set while
// the game is away (paused or quit) and cancelled while it is played.
class LocalNotificationController : public Component, public OneInstance<LocalNotificationController> {
 public:
  std::string GameName;
  std::vector<std::string> msgList;

  void Awake() override { RegisterInstance(this); }
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // First after `delay` seconds, then every `timeOut` seconds.
  void SendRepeatingNotification(int id, int64_t delay, int64_t timeOut, const std::string& title,
                                 const std::string& msg);
  void SetShopVideoNotification();
  // A one-off test notification; the scheduler picks its id (returned, 0 without a scheduler).
  int SendSingleNotification(std::chrono::milliseconds delay);
  void StopAllNotification();

  static void Register();

 private:
  void CheckAndSetNotification();
  std::vector<std::string> ShuffleList(const std::vector<std::string>& list) const;
  // For bindings by name: the test notification after `seconds`.
  void SendSingleNotificationAfter(float seconds);
};

}  // namespace tp
