/*
 * Checks which notifications LocalNotificationController schedules and cancels, under a clock
 * fixed by each test. Pausing the engine stands for the player leaving and schedules reminders 1
 * to 3; resuming cancels them. The shop notice has the fixed id 4 and a life of its own, while
 * test notifications get their id from the scheduler. Results are read from the recorded schedule
 * or from the call log.
 */
#include "services/LocalNotificationController.h"
#include "services/ServicesTestSupport.h"

namespace tp::test {
namespace {

constexpr int64_t kHourMs = 3600 * 1000;

// A world with a fixed local time and one controller that is ready to use. The controller is built
// under Staging so that its name and messages are set before it wakes; moving the object under
// Root activates it, and one step lets it start.
struct NotificationWorld : ServicesWorld {
  explicit NotificationWorld(LocalDateTime now,
                             std::vector<std::string> messages = {"Come back!", "The sea misses you"})
      : ServicesWorld(HeadlessOptions{.now = now}) {
    SceneObject* o = engine.CreateObject("Notifications", &engine.Staging());
    controller = o->AddComponent<LocalNotificationController>();
    controller->GameName = "Tidepath";
    controller->msgList = std::move(messages);
    o->SetParent(&engine.Root());
    platform.Step();  // Start
  }
  const std::map<int, RecordingNotifications::Entry>& Scheduled() {
    return platform.Recorded().notifications.Scheduled();
  }
  LocalNotificationController* controller = nullptr;
};

// Reminder 1 comes a full day after leaving, reminder 2 at the next 13:30 and reminder 3 at the
// next 20:30. Leaving at 15:00 gives 22.5 hours to 13:30 tomorrow and 5.5 hours to 20:30 today.
// Leaving at exactly 13:30 pushes reminder 2 to the next day, so a delay is never zero.
TEST(DailyReminders, DelaysCountToTheNextLocalTimes) {
  struct Case {
    int hour, minute;
    int64_t first1, first2, first3;  // ms until reminders 1, 2 and 3
  };
  const Case cases[] = {
      {9, 0, 24 * kHourMs, 4 * kHourMs + kHourMs / 2, 11 * kHourMs + kHourMs / 2},
      {15, 0, 24 * kHourMs, 22 * kHourMs + kHourMs / 2, 5 * kHourMs + kHourMs / 2},
      {21, 0, 24 * kHourMs, 16 * kHourMs + kHourMs / 2, 23 * kHourMs + kHourMs / 2},
      {13, 30, 24 * kHourMs, 24 * kHourMs, 7 * kHourMs},  // 13:30 itself is no longer ahead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    NotificationWorld w({2026, 6, 1, c.hour, c.minute, 0});
    EXPECT_TRUE(w.Scheduled().empty());  // nothing while the game is played
    w.engine.SetPaused(true);            // the player leaves
    ASSERT_EQ(w.Scheduled().size(), 3u);
    // Ids start at 1 and the array at 0, hence the `id - 1` below.
    const int64_t expected[] = {c.first1, c.first2, c.first3};
    for (int id = 1; id <= 3; ++id) {
      const auto& e = w.Scheduled().at(id);
      EXPECT_TRUE(e.repeating);
      EXPECT_EQ(e.delayMs, expected[id - 1]) << "reminder " << id;
      EXPECT_EQ(e.intervalMs, 24 * kHourMs);
      EXPECT_EQ(e.content.title, "Tidepath");
      EXPECT_EQ(e.content.channel, "default");
      EXPECT_EQ(e.content.background, (NotificationColor{255, 255, 255, 255}));
      EXPECT_TRUE(e.content.sound && e.content.vibrate && e.content.lights);
    }
  }
}

TEST(DailyReminders, CancelledWhenThePlayerComesBack) {
  NotificationWorld w({2026, 6, 1, 9, 0, 0});
  w.engine.SetPaused(true);
  // Scheduled while the reminders are pending, to prove that the resume cancels by id and does not
  // clear the whole schedule.
  w.controller->SetShopVideoNotification();
  w.Calls().Clear();
  w.engine.SetPaused(false);
  EXPECT_EQ(w.Calls().With("notify.cancel"),
            (std::vector<std::string>{"notify.cancel 1", "notify.cancel 2", "notify.cancel 3"}));
  ASSERT_EQ(w.Scheduled().size(), 1u);
  EXPECT_EQ(w.Scheduled().count(4), 1u);  // the shop notice stays
}

TEST(DailyReminders, MessageListEdgeCases) {
  {
    SCOPED_TRACE("one message");
    NotificationWorld w({2026, 6, 1, 9, 0, 0}, {"Only this"});
    w.engine.SetPaused(true);
    // With a single message to choose from, all three reminders must carry it.
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(w.Scheduled().at(id).content.message, "Only this");
  }
  {
    SCOPED_TRACE("no message");
    // Declared before the world, so it catches the warning whether it is logged at the start or on
    // the pause.
    LogCapture log;
    NotificationWorld w({2026, 6, 1, 9, 0, 0}, {});
    w.engine.SetPaused(true);
    EXPECT_TRUE(w.Scheduled().empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "msgList is empty"));
  }
}

// The age of the stored moment does not change the delay: two days old or missing, it is 4 * 3600
// * 1000 = 14400000 ms. A value that cannot be read as a date stops the notice, and the warning
// names the key.
TEST(ShopNotice, FiresFourHoursLaterUnlessTheStoredMomentIsDamaged) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool scheduled;
  };
  const Case cases[] = {
      {"nothing stored", std::nullopt, true},
      {"a stored moment", "2026-05-30 10:00:00", true},
      {"not a date", "yesterday-ish", false},
      {"empty text", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotificationWorld w({2026, 6, 1, 9, 0, 0});
    if (c.stored) w.platform.Prefs().SetString("LastShopRewardRedeemed", *c.stored);
    LogCapture log;
    // Cleared just before the call, so an empty log proves that nothing was scheduled.
    w.Calls().Clear();
    w.controller->SetShopVideoNotification();
    if (!c.scheduled) {
      EXPECT_TRUE(w.Calls().Lines().empty());
      EXPECT_TRUE(log.Has(LogLevel::Warning, "LastShopRewardRedeemed"));
      continue;
    }
    EXPECT_EQ(
        w.Calls().Lines(),
        (std::vector<std::string>{"notify.once 4 delay=14400000 color=255,68,68,255 channel=default "
                                  "title=\"Tidepath\" msg=\"Powers in the store can help you reach the treasure.\""}));
  }
}

TEST(TestNotification, SchedulerPicksTheIdAndTheTextIsFixed) {
  NotificationWorld w({2026, 6, 1, 9, 0, 0});
  // The float form counts in seconds, so 5.0 becomes a delay of 5000 ms; the overload below takes
  // milliseconds.
  ASSERT_TRUE(w.controller->CallMethod("SendSingleNotification", 5.0f));
  int id = w.controller->SendSingleNotification(std::chrono::milliseconds(2500));
  // Ids up to 4 belong to the reminders and the shop notice. A picked id in that range would
  // replace one of them.
  EXPECT_GT(id, 4);
  ASSERT_EQ(w.Scheduled().size(), 2u);
  EXPECT_EQ(w.Scheduled().at(id).delayMs, 2500);
  EXPECT_EQ(w.Scheduled().at(id).content.message, "This is Test Notification");
  EXPECT_EQ(w.Calls().Count("notify.once"), 2u);
  EXPECT_EQ(w.Calls().Count("notify.once 1000 delay=5000"), 1u);
}

}  // namespace
}  // namespace tp::test
