#include "services/LocalNotificationController.h"

#include <cmath>

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/device/Notifications.h"

namespace tp {

namespace {
constexpr int64_t kDay = 24 * 60 * 60;
constexpr NotificationColor kWhite{255, 255, 255, 255};
constexpr NotificationColor kShopRed{255, 68, 68, 255};

NotificationContent Content(const std::string& title, const std::string& msg, NotificationColor colour) {
  NotificationContent c;
  c.title = title;
  c.message = msg;
  c.background = colour;
  c.sound = c.vibrate = c.lights = true;
  c.bigIcon = "";
  c.soundName = "";
  c.channel = "default";
  return c;
}

// Seconds from `now` to the next `hour`:`minute`:00, today if still ahead, else tomorrow.
int64_t SecondsUntil(const LocalDateTime& now, int hour, int minute) {
  LocalDateTime at{now.year, now.month, now.day, hour, minute, 0};
  int64_t delta = at.ToSeconds() - now.ToSeconds();
  return delta > 0 ? delta : delta + kDay;
}
}  // namespace

// Reminders are for when the player is away: none while the game is open.
void LocalNotificationController::Start() { StopAllNotification(); }

void LocalNotificationController::OnApplicationPause(bool paused) {
  if (paused)
    CheckAndSetNotification();
  else
    StopAllNotification();
}

// The app quitting destroys the scene: the player is away from now on.
void LocalNotificationController::OnDestroy() { CheckAndSetNotification(); }

std::vector<std::string> LocalNotificationController::ShuffleList(const std::vector<std::string>& list) const {
  std::vector<std::string> copy = list;
  std::vector<std::string> result;
  result.reserve(copy.size());
  while (!copy.empty()) {
    int i = Random::Range(0, static_cast<int>(copy.size()));
    result.push_back(std::move(copy[static_cast<size_t>(i)]));
    copy.erase(copy.begin() + i);
  }
  return result;
}

void LocalNotificationController::CheckAndSetNotification() {
  const Devices& d = Engine::Current().GetDevices();
  if (!d.notifications || !d.clock) return;
  if (msgList.empty()) {
    Log::Warning("LocalNotificationController on \"" + GetSceneObject().Path() +
                 "\": msgList is empty, so no daily reminder is scheduled; give it at least one message");
    return;
  }
  LocalDateTime now = d.clock->Now();
  SendRepeatingNotification(1, kDay, kDay, GameName, ShuffleList(msgList).front());
  SendRepeatingNotification(2, SecondsUntil(now, 13, 30), kDay, GameName, ShuffleList(msgList).front());
  SendRepeatingNotification(3, SecondsUntil(now, 20, 30), kDay, GameName, ShuffleList(msgList).front());
}

void LocalNotificationController::SendRepeatingNotification(int id, int64_t delay, int64_t timeOut,
                                                            const std::string& title, const std::string& msg) {
  if (INotifications* n = Engine::Current().GetDevices().notifications)
    n->ScheduleRepeating(id, delay * 1000, timeOut * 1000, Content(title, msg, kWhite));
}

void LocalNotificationController::SetShopVideoNotification() {
  const Devices& d = Engine::Current().GetDevices();
  if (!d.notifications || !d.clock || !d.prefs) return;
  std::string stored = d.prefs->GetString("LastShopRewardRedeemed", d.clock->Now().ToString());
  if (!LocalDateTime::Parse(stored)) {
    Log::Warning("LastShopRewardRedeemed holds \"" + stored +
                 "\", which is not a date and time; shop notice not scheduled");
    return;
  }
  d.notifications->ScheduleOnce(4, int64_t{14400} * 1000,
                                Content(GameName, "Powers in the store can help you reach the treasure.", kShopRed));
}

int LocalNotificationController::SendSingleNotification(std::chrono::milliseconds delay) {
  INotifications* n = Engine::Current().GetDevices().notifications;
  if (!n) return 0;
  return n->ScheduleOnce(delay, Content(GameName, "This is Test Notification", kWhite));
}

void LocalNotificationController::SendSingleNotificationAfter(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  SendSingleNotification(std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0f)));
}

void LocalNotificationController::StopAllNotification() {
  if (INotifications* n = Engine::Current().GetDevices().notifications) {
    n->Cancel(1);
    n->Cancel(2);
    n->Cancel(3);
  }
}

void LocalNotificationController::Register() {
  TypeBuilder<LocalNotificationController>("LocalNotificationController")
      .Field("GameName", &LocalNotificationController::GameName)
      .Field("msgList", &LocalNotificationController::msgList)
      .Method("SetShopVideoNotification", &LocalNotificationController::SetShopVideoNotification)
      .Method("SendSingleNotification", &LocalNotificationController::SendSingleNotificationAfter)
      .Method("StopAllNotification", &LocalNotificationController::StopAllNotification)
      .Register();
}

}  // namespace tp
