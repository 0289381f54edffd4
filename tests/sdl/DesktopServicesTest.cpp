/*
 * Runs the desktop notification, launcher, mail and analytics code against real files in a
 * temporary folder, built only when TIDEPATH_HAS_SDL is defined. Time comes from a FixedClock that
 * the tests move by hand, so due times and stamps are exact. What a service saved is checked by
 * reading it back, either with a second object on the same folder or straight from the file.
 * Launches are checked through small scripts on PATH that record their arguments.
 */
#ifdef TIDEPATH_HAS_SDL
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/device/Clock.h"
#include "platform/device/DiskDataFolder.h"
#include "platform/sdl/DesktopAnalytics.h"
#include "platform/sdl/DesktopBridge.h"
#include "platform/sdl/DesktopLauncher.h"
#include "platform/sdl/DesktopNotifications.h"
#include "services/BuildSettings.h"
#include "services/ServicesTestSupport.h"
#include "services/ShareController.h"

namespace tp::test {
namespace {

namespace fs = std::filesystem;

// Owns a fresh folder for one test. Declare it before the objects that use the folder, so that it
// is destroyed after them.
struct TempDir {
  TempDir() {
    std::string t = (fs::temp_directory_path() / "tidepath-desktop-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside the buffer it is given, so it needs a writable string and
    // not a literal.
    path = ::mkdtemp(t.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

TEST(DesktopNotifications, ScheduleSurvivesARestartAndShowsWhenDue) {
  TempDir dir;
  DiskDataFolder files(dir.path);
  FixedClock clock({2026, 6, 1, 9, 0, 0});
  NotificationContent reminder;
  reminder.title = "Tidepath";
  reminder.message = "Come back!";
  NotificationContent shop = reminder;
  shop.message = "Free power";
  shop.background = {255, 68, 68, 255};
  {
    // This object is gone at the end of the block, so the one built after it can know the entries
    // only from the saved files.
    DesktopNotifications n(files, clock);
    // The first delay is 4.5 hours, which from 09:00 gives 13:30, and the period is one day.
    n.ScheduleRepeating(2, 4 * 3600 * 1000 + 1800 * 1000, 24 * 3600 * 1000, reminder);
    n.ScheduleOnce(4, 4 * 3600 * 1000, shop);
    n.ScheduleOnce(1, 1000, reminder);
    n.Cancel(1);
  }
  std::vector<std::string> shown;
  DesktopNotifications n(files, clock);
  n.show = [&](const NotificationContent& c) { shown.push_back(c.message); };
  ASSERT_EQ(n.Scheduled().size(), 2u);
  EXPECT_EQ(n.Scheduled().at(2).due, (LocalDateTime{2026, 6, 1, 13, 30, 0}));
  EXPECT_EQ(n.Scheduled().at(4).content.background, (NotificationColor{255, 68, 68, 255}));
  EXPECT_EQ(n.Scheduled().at(4).content.channel, "default");

  struct Step {
    LocalDateTime at;
    std::vector<std::string> shownSoFar;
  };
  // The steps sit one second before a due time and exactly on it, which shows that an entry is
  // shown at its due second. At the last step the repeats of 2, 3, 4 and 5 June have all passed,
  // yet one message is added.
  const Step steps[] = {
      {{2026, 6, 1, 12, 59, 59}, {}},
      {{2026, 6, 1, 13, 0, 0}, {"Free power"}},
      {{2026, 6, 1, 13, 30, 0}, {"Free power", "Come back!"}},
      {{2026, 6, 2, 13, 29, 59}, {"Free power", "Come back!"}},
      {{2026, 6, 5, 14, 0, 0}, {"Free power", "Come back!", "Come back!"}},  // missed days show once
  };
  for (const Step& s : steps) {
    clock.Set(s.at);
    n.Poll();
    EXPECT_EQ(shown, s.shownSoFar) << s.at.ToString();
  }
  DesktopNotifications reloaded(files, clock);
  // The one-time entry is gone once shown. The repeat keeps its 13:30 slot and moves to the first
  // one after the last poll, not to 24 hours after 14:00.
  ASSERT_EQ(reloaded.Scheduled().size(), 1u);
  EXPECT_EQ(reloaded.Scheduled().at(2).due, (LocalDateTime{2026, 6, 6, 13, 30, 0}));
}

TEST(DesktopNotifications, DamagedScheduleIsMovedAsideNotFatal) {
  TempDir dir;
  DiskDataFolder files(dir.path);
  FixedClock clock;
  // Each damaged schedule is kept beside the ones before it.
  const std::vector<std::pair<const char*, const char*>> damages = {
      {"{not json", "notifications.json.bad"},
      {"[1,2,3]", "notifications.json.bad2"},
      {"{\"entries\":[{\"id\":2,\"due\":\"soon\"}]}", "notifications.json.bad3"}};
  // The texts fail at different depths: no JSON at all, JSON that is a list, and an entry whose
  // due time can't be read.
  for (const auto& [text, kept] : damages) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(files.WriteAll("notifications.json", text));
    LogCapture log;
    DesktopNotifications n(files, clock);
    EXPECT_TRUE(n.Scheduled().empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning, std::string("moved aside to ") + kept));
  }
  // Checked after all rounds, so a later damaged file that overwrote an earlier copy would show up
  // here.
  for (const auto& [text, kept] : damages) EXPECT_EQ(files.ReadAll(kept), std::optional<std::string>(text));
}

// A fake program on PATH that writes its arguments, one per line, to a file.
struct FakePrograms {
  explicit FakePrograms(const std::string& dir) : bin(dir + "/bin"), out(dir + "/args.txt") {
    fs::create_directories(bin);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void Add(const std::string& name) {
    std::string path = bin + "/" + name;
    // The script writes to a .tmp file and then renames it, so Args() never reads a half-written
    // list. mv has its full path because the mail test leaves only the fake folder on PATH.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".tmp'\n/bin/mv '"
                        << out << ".tmp' '" << out << "'\n";
    ::chmod(path.c_str(), 0755);
  }
  void UseOnly() { setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1); }
  ~FakePrograms() { setenv("PATH", oldPath.c_str(), 1); }
  std::vector<std::string> Args() {
    // The program runs on its own, so this waits up to 500 * 10 ms, about 5 seconds. If no file
    // appears the list comes back empty and the caller's comparison fails.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::string bin, out, oldPath;
};

TEST(DesktopLauncher, StartsProgramsWithoutAShellAndReportsMissingOnes) {
  TempDir dir;
  FakePrograms fake(dir.path);
  fake.Add("tp-fake-open");
  fake.UseOnly();
  // A shell would split, expand or redirect this text. Arriving as one unchanged argument proves
  // that none was involved.
  const std::string tricky = "a b; echo pwned > x $(id) `id` 'q\"";
  auto launch = DesktopLauncher::Start({"tp-fake-open", tricky, "--second"});
  ASSERT_EQ(launch.outcome, DesktopLauncher::Outcome::Started);
  EXPECT_EQ(DesktopLauncher::Wait(launch.pid), 0);
  EXPECT_EQ(fake.Args(), (std::vector<std::string>{tricky, "--second"}));
  EXPECT_FALSE(fs::exists(dir.path + "/x"));
  EXPECT_EQ(DesktopLauncher::Start({"tp-no-such-program-here"}).outcome, DesktopLauncher::Outcome::NotInstalled);
}

TEST(DesktopMail, XdgEmailStandsInForTheMailApp) {
  for (bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "xdg-email present" : "xdg-email missing");
    TempDir dir;
    FakePrograms fake(dir.path);
    if (installed) fake.Add("xdg-email");
    setenv("PATH", fake.bin.c_str(), 1);  // nothing else: a real mail client must not open
    ServicesWorld w;
    DesktopBridge bridge;
    // The bridge lives on this stack frame, so the pointer is cleared again at the end of each
    // round.
    w.engine.GetDevices().bridge = &bridge;
    auto& share = w.Make<ShareController>("Share");
    LogCapture log;
    share.DirectShareToMail("Great game; $(rm -rf ~)");
    w.platform.StepFrames(2);
    EXPECT_EQ(log.Has(LogLevel::Error, "Gmail is not installed"), !installed);
    if (installed) {
      EXPECT_EQ(fake.Args(),
                (std::vector<std::string>{"--utf8", "--subject", "FeedBack message", "--body",
                                          "Great game; $(rm -rf ~)", std::string(BuildSettings::SupportEmail())}));
    }
    w.engine.GetDevices().bridge = nullptr;
  }
}

TEST(DesktopAnalytics, OneJsonLinePerEventWithSession) {
  TempDir dir;
  DiskDataFolder files(dir.path);
  FixedClock clock({2026, 6, 1, 12, 0, 0});
  std::string session;
  {
    // The block matters: the session_end line is written when this object is destroyed, before the
    // file is read.
    DesktopAnalytics a(files, clock);
    a.Initialize();
    session = a.SessionId();
    a.AddProgressionEvent(ProgressionStatus::Start, "Level_3");
    clock.Advance(30);
    a.AddProgressionEvent(ProgressionStatus::Fail, "Level_3");
    a.AddProgressionEvent(ProgressionStatus::Complete, "Level_3");
  }  // closing ends the session
  ASSERT_FALSE(session.empty());
  auto text = files.ReadAll("analytics.jsonl");
  ASSERT_TRUE(text);
  std::vector<nlohmann::json> lines;
  size_t at = 0;
  while (at < text->size()) {
    size_t end = text->find('\n', at);
    ASSERT_NE(end, std::string::npos) << "every line ends";
    // With exceptions off, a bad line parses to a discarded value, which the next check turns into
    // a readable failure.
    lines.push_back(nlohmann::json::parse(text->substr(at, end - at), nullptr, false));
    ASSERT_FALSE(lines.back().is_discarded()) << text->substr(at, end - at);
    at = end + 1;
  }
  struct Want {
    const char* event;
    const char* status;
    const char* time;
  };
  // A null status marks events for which neither status nor progression is compared. The 30 second
  // advance falls between start and fail.
  const Want want[] = {{"session_start", nullptr, "2026-06-01 12:00:00"},
                       {"progression", "start", "2026-06-01 12:00:00"},
                       {"progression", "fail", "2026-06-01 12:00:30"},
                       {"progression", "complete", "2026-06-01 12:00:30"},
                       {"session_end", nullptr, "2026-06-01 12:00:30"}};
  // Has to stop the test on a mismatch, since the loop indexes want by the number of lines read.
  ASSERT_EQ(lines.size(), std::size(want));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i]["event"], want[i].event);
    EXPECT_EQ(lines[i]["session"], session);
    EXPECT_EQ(lines[i]["time"], want[i].time);
    if (want[i].status) {
      EXPECT_EQ(lines[i]["status"], want[i].status);
      EXPECT_EQ(lines[i]["progression"], "Level_3");
    }
  }
}

}  // namespace
}  // namespace tp::test
#endif
