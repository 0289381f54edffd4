/*
 * Keeps reminders in a map by id, each with an absolute due time, and shows those whose time has
 * come. The constructor fills the map from a JSON file, and each change to the map writes the
 * whole of it back. No timer runs: Poll compares due times with the clock, so a reminder that fell
 * due while the game was closed waits for the first poll of the next run.
 */
#include "platform/sdl/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace tp {

namespace {
// Rounds up to whole seconds: 1 ms gives 1, 1500 ms gives 2; a negative delay counts as 0.
int64_t Seconds(int64_t ms) { return (std::max<int64_t>(ms, 0) + 999) / 1000; }  // never earlier than asked
}  // namespace

DesktopNotifications::DesktopNotifications(IDataFolder& files, const IClock& clock, std::string fileName)
    : files_(files), clock_(clock), fileName_(std::move(fileName)) {
  Load();
}

DesktopNotifications::~DesktopNotifications() {
  if (notifyReady_) notify_uninit();
}

LocalDateTime DesktopNotifications::DueIn(int64_t delayMs) const { return clock_.Now().AddSeconds(Seconds(delayMs)); }

void DesktopNotifications::ScheduleRepeating(int id, int64_t delayMs, int64_t intervalMs,
                                             const NotificationContent& content) {
  // An entry already under this id is replaced. The one-second floor also keeps the interval off
  // 0, which would mark the entry as one-off.
  entries_[id] = Entry{DueIn(delayMs), std::max<int64_t>(intervalMs, 1000), content};
  Save();
}

void DesktopNotifications::ScheduleOnce(int id, int64_t delayMs, const NotificationContent& content) {
  entries_[id] = Entry{DueIn(delayMs), 0, content};
  Save();
}

int DesktopNotifications::ScheduleOnce(std::chrono::milliseconds delay, const NotificationContent& content) {
  int id = nextId_;
  while (entries_.count(id)) ++id;
  // Advanced before the call below, because that call saves the counter along with the entry.
  nextId_ = id + 1;
  ScheduleOnce(id, delay.count(), content);
  return id;
}

void DesktopNotifications::Cancel(int id) {
  // An unknown id changes nothing, so the file is not rewritten.
  if (entries_.erase(id)) Save();
}

void DesktopNotifications::Poll() {
  LocalDateTime now = clock_.Now();
  int64_t nowS = now.ToSeconds();
  // Due times are whole seconds, so a second look within the same second is skipped; an entry
  // added after that second's check waits for the next one.
  if (nowS == lastCheck_) return;
  lastCheck_ = nowS;
  bool changed = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.due.ToSeconds() > nowS) {
      ++it;
      continue;
    }
    Show(e.content);  // missed repeats while the game was closed show once, not many times
    changed = true;
    if (e.intervalMs > 0) {
      int64_t step = Seconds(e.intervalMs);
      int64_t behind = nowS - e.due.ToSeconds();
      // Skips whole steps to the first time strictly after now, keeping the original rhythm: due
      // at 100, step 60, now 250 gives 150 / 60 + 1 = 3 steps, so 280. Exactly on time, it moves
      // one step.
      e.due = e.due.AddSeconds((behind / step + 1) * step);
      ++it;
    } else {
      it = entries_.erase(it);
    }
  }
  if (changed) Save();
}

void DesktopNotifications::Show(const NotificationContent& content) {
  if (show) {
    show(content);
    return;
  }
  if (!notifyTried_) {
    // Set before the attempt, so a failed start is neither retried nor warned about again; later
    // reminders go to the log line at the end.
    notifyTried_ = true;
    notifyReady_ = notify_init("Tidepath");
    if (!notifyReady_) Log::Warning("notifications: the desktop notification service is not available; shown here");
  }
  if (notifyReady_) {
    NotifyNotification* n = notify_notification_new(content.title.c_str(), content.message.c_str(), nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
      Log::Warning(std::string("notifications: cannot show: ") + (error ? error->message : "unknown error"));
      if (error) g_error_free(error);
    }
    // Drops the reference that notify_notification_new gave us.
    g_object_unref(G_OBJECT(n));
    return;
  }
  Log::Info("notification: " + content.title + ": " + content.message);
}

void DesktopNotifications::Load() {
  auto text = files_.ReadAll(fileName_);
  // With no file to read, the schedule starts empty and the id counter keeps its default.
  if (!text) return;
  auto doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  auto bad = [&](const std::string& why) {
    const std::string kept = files_.SetAside(fileName_);
    Log::Warning("notifications: " + files_.PathOf(fileName_) + ": " + why + "; moved aside to " +
                 (kept.empty() ? std::string("nowhere (it could not be moved)") : kept) +
                 ", starting with no reminders");
    // Entries read before the faulty one go too: a schedule is taken whole or not at all.
    entries_.clear();
  };
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array())
    return bad("not a notification schedule");
  if (doc.contains("nextId") && doc["nextId"].is_number_integer()) nextId_ = doc["nextId"].get<int>();
  for (auto& j : doc["entries"]) {
    auto str = [&](const char* k) {
      return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
    };
    // Missing or mistyped flags count as true, while missing texts become empty.
    auto flag = [&](const char* k) { return !j.contains(k) || !j[k].is_boolean() || j[k].get<bool>(); };
    if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) return bad("an entry has no id");
    auto due = LocalDateTime::Parse(str("due"));
    if (!due) return bad("an entry has no valid due time");
    Entry e;
    e.due = *due;
    // Without a usable interval the entry is a one-off.
    e.intervalMs = j.contains("intervalMs") && j["intervalMs"].is_number_integer() ? j["intervalMs"].get<int64_t>() : 0;
    if (e.intervalMs < 0) return bad("an entry has a negative interval");
    e.content.title = str("title");
    e.content.message = str("message");
    e.content.channel = str("channel");
    e.content.bigIcon = str("bigIcon");
    e.content.soundName = str("soundName");
    e.content.sound = flag("sound");
    e.content.vibrate = flag("vibrate");
    e.content.lights = flag("lights");
    // A colour needs exactly four elements; a non-integer one leaves that channel at its default,
    // and 300 is clamped to 255.
    if (j.contains("color") && j["color"].is_array() && j["color"].size() == 4) {
      uint8_t* c[] = {&e.content.background.r, &e.content.background.g, &e.content.background.b,
                      &e.content.background.a};
      for (size_t i = 0; i < 4; ++i)
        if (j["color"][i].is_number_integer())
          *c[i] = static_cast<uint8_t>(std::clamp(j["color"][i].get<int>(), 0, 255));
    }
    entries_[j["id"].get<int>()] = std::move(e);
  }
}

void DesktopNotifications::Save() {
  nlohmann::json doc = nlohmann::json::object();
  doc["nextId"] = nextId_;
  doc["entries"] = nlohmann::json::array();
  for (auto& [id, e] : entries_) {
    const auto& c = e.content;
    doc["entries"].push_back({{"id", id},
                              {"due", e.due.ToString()},
                              {"intervalMs", e.intervalMs},
                              {"title", c.title},
                              {"message", c.message},
                              {"color", {c.background.r, c.background.g, c.background.b, c.background.a}},
                              {"sound", c.sound},
                              {"vibrate", c.vibrate},
                              {"lights", c.lights},
                              {"bigIcon", c.bigIcon},
                              {"soundName", c.soundName},
                              {"channel", c.channel}});
  }
  // Invalid UTF-8 in a title or message is replaced, since dump would otherwise throw. If the
  // write fails, the schedule in memory still holds for this run.
  Status s = files_.WriteAll(fileName_, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!s) Log::Error("notifications: the schedule was not saved: " + s.ErrorMessage());
}

}  // namespace tp
