// Links planted in the data folder must never lead a write outside it: not the names of
// temporary files (old predictable ones, or the very name being opened), not the data files,
// their copies, the preferences, the lock file or the analytics log. A foreign file outside
// the folder stays byte for byte and nothing is created beside it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/Clock.h"
#include "platform/device/DataFolderLock.h"
#include "platform/device/DiskDataFolder.h"
#include "platform/device/JsonPreferences.h"
#ifdef TIDEPATH_HAS_SDL
#include "platform/sdl/DesktopAnalytics.h"
#endif

namespace tp {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Folders {
  Folders() {
    std::string a = (fs::temp_directory_path() / "tidepath-data-XXXXXX").string();
    std::string b = (fs::temp_directory_path() / "tidepath-foreign-XXXXXX").string();
    data = ::mkdtemp(a.data());
    foreign = ::mkdtemp(b.data());
    std::ofstream(Foreign()) << "someone else's file";
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::remove_all(foreign, ec);
  }
  std::string Foreign() const { return foreign + "/theirs.txt"; }
  std::string Missing() const { return foreign + "/created.txt"; }  // must never come to exist
  void Plant(const std::string& name, const std::string& target) const {
    fs::remove(data + "/" + name);
    fs::create_symlink(target, data + "/" + name);
  }
  std::string data, foreign;
};

// The open hook plants a link at the name the write is about to create, as a racing
// attacker who guessed it would; the write must go elsewhere.
const Folders* g_racing = nullptr;
int RacingOpen(const char* path, int flags, int mode) {
  if (g_racing && (flags & O_CREAT) && std::string(path).find(kTempMarker) != std::string::npos) {
    ::symlink(g_racing->Foreign().c_str(), path);
    g_racing = nullptr;  // once
  }
  return ::open(path, flags, mode);
}

TEST(WritesOutside, PlantedLinksNeverLeadAWriteOutTheDataFolder) {
  struct Case {
    const char* name;
    std::function<std::string(const Folders&)> run;  // "" when the case behaved
  };
  const std::vector<Case> cases = {
      {"links at the old predictable temporary names",
       [](const Folders& f) -> std::string {
         for (int n = 0; n < 64; ++n) {
           f.Plant("f.txt.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n),
                   n % 2 ? f.Foreign() : f.Missing());
         }
         DiskDataFolder folder(f.data);
         for (int i = 0; i < 8; ++i)
           if (Status s = folder.WriteAll("f.txt", "ours " + std::to_string(i)); !s) return s.ErrorMessage();
         return folder.ReadAll("f.txt") == "ours 7" ? "" : "the file was not written";
       }},
      {"a link planted at the very name being created",
       [](const Folders& f) -> std::string {
         DiskDataFolder folder(f.data);
         FileOps saved = CurrentFileOps();
         CurrentFileOps().open = RacingOpen;
         g_racing = &f;
         Status s = folder.WriteAll("f.txt", "ours");
         CurrentFileOps() = saved;
         if (!s) return s.ErrorMessage();
         return folder.ReadAll("f.txt") == "ours" ? "" : "the file was not written";
       }},
      {"the data file itself a link",
       [](const Folders& f) -> std::string {
         f.Plant("UserData.xml", f.Foreign());
         DiskDataFolder folder(f.data);
         if (folder.ReadAll("UserData.xml") || folder.Exists("UserData.xml")) return "a link was read as the file";
         if (Status s = folder.WriteAll("UserData.xml", "ours"); !s) return s.ErrorMessage();
         return fs::is_symlink(f.data + "/UserData.xml") ? "the link is still there" : "";
       }},
      {"the good copy a link when the previous save moves to it",
       [](const Folders& f) -> std::string {
         DiskDataFolder folder(f.data);
         (void)folder.WriteAll("UserData.xml", "first");
         f.Plant("UserData.xml.bak", f.Foreign());
         if (Status s = folder.WriteAllKeepingPrevious("UserData.xml", "second", "UserData.xml.bak"); !s)
           return s.ErrorMessage();
         return folder.ReadAll("UserData.xml.bak") == "first" ? "" : "the previous save is not the copy";
       }},
      {"the data file a link when a save keeps the previous one",
       [](const Folders& f) -> std::string {
         f.Plant("UserData.xml", f.Foreign());
         DiskDataFolder folder(f.data);
         if (Status s = folder.WriteAllKeepingPrevious("UserData.xml", "ours", "UserData.xml.bak"); !s)
           return s.ErrorMessage();
         return folder.Exists("UserData.xml.bak") ? "what a link points at became the copy" : "";
       }},
      {"the preferences a link",
       [](const Folders& f) -> std::string {
         f.Plant("preferences.json", f.Foreign());
         DiskDataFolder folder(f.data);
         JsonPreferences prefs(folder);
         prefs.SetInt("IsMusicOff", 1);
         return fs::is_symlink(f.data + "/preferences.json") ? "the link is still there" : "";
       }},
      {"the lock file a link",
       [](const Folders& f) -> std::string {
         f.Plant(kDataFolderLockName, f.Missing());
         auto lock = DataFolderLock::Acquire(f.data);
         return lock ? "a linked lock file was taken" : "";
       }},
#ifdef TIDEPATH_HAS_SDL
      {"the analytics log a link",
       [](const Folders& f) -> std::string {
         f.Plant("analytics.jsonl", f.Foreign());
         DiskDataFolder folder(f.data);
         SystemClock clock;
         DesktopAnalytics a(folder, clock);
         a.Initialize();
         a.AddProgressionEvent(ProgressionStatus::Start, "Level_1");
         return "";
       }},
      {"the analytics log a hard link to a foreign file",
       [](const Folders& f) -> std::string {
         fs::create_hard_link(f.Foreign(), f.data + "/analytics.jsonl");
         DiskDataFolder folder(f.data);
         SystemClock clock;
         std::string warnings;
         Log::Sink quiet = Log::SetSink([&](LogLevel level, std::string_view m) {
           if (level == LogLevel::Warning) warnings += std::string(m) + "\n";
         });
         {
           DesktopAnalytics a(folder, clock);
           a.Initialize();
           a.AddProgressionEvent(ProgressionStatus::Start, "Level_1");
         }
         Log::SetSink(std::move(quiet));
         if (warnings.find("hard link") == std::string::npos) return "no warning named the hard link: " + warnings;
         // The foreign file's second name is moved aside; the log is a file of the game's own.
         if (fs::hard_link_count(f.data + "/analytics.jsonl") != 1) return "the log still has another name";
         if (Read(f.data + "/analytics.jsonl").find("\"session_start\"") == std::string::npos)
           return "no log of the game's own was started";
         if (fs::hard_link_count(f.data + "/analytics.jsonl.bad") != 2) return "the hard link was not moved aside";
         return "";
       }},
      {"the older analytics log a link when the log moves to it",
       [](const Folders& f) -> std::string {
         f.Plant("analytics.jsonl.1", f.Foreign());
         DiskDataFolder folder(f.data);
         SystemClock clock;
         DesktopAnalytics a(folder, clock, "analytics.jsonl", 600);
         for (int i = 0; i < 20; ++i) a.AddProgressionEvent(ProgressionStatus::Start, "Level_1");
         return fs::is_symlink(f.data + "/analytics.jsonl.1") ? "never rotated" : "";
       }},
#endif
  };
  Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folders f;
    EXPECT_EQ(c.run(f), "");
    EXPECT_EQ(Read(f.Foreign()), "someone else's file");
    EXPECT_FALSE(fs::exists(f.Missing())) << "a file was created outside the data folder";
    std::vector<std::string> outside;
    for (auto& e : fs::directory_iterator(f.foreign)) outside.push_back(e.path().filename().string());
    EXPECT_EQ(outside, std::vector<std::string>{"theirs.txt"});
  }
  Log::SetSink(std::move(previous));
}

#ifdef TIDEPATH_HAS_SDL
// The log never grows past its cap: the full log moves to analytics.jsonl.1 (one older log
// is kept) and every line of both is a whole event.
TEST(WritesOutside, TheAnalyticsLogIsRotatedAtItsCap) {
  Folders f;
  DiskDataFolder folder(f.data);
  SystemClock clock;
  const long long cap = 2000;
  {
    DesktopAnalytics a(folder, clock, "analytics.jsonl", cap);
    a.Initialize();
    for (int i = 0; i < 200; ++i) a.AddProgressionEvent(ProgressionStatus::Complete, "Level_" + std::to_string(i));
  }
  ASSERT_TRUE(fs::exists(f.data + "/analytics.jsonl.1"));
  EXPECT_FALSE(fs::exists(f.data + "/analytics.jsonl.2"));
  std::string last;
  for (const char* name : {"analytics.jsonl.1", "analytics.jsonl"}) {
    const std::string path = f.data + "/" + name;
    EXPECT_LE(static_cast<long long>(fs::file_size(path)), cap) << name;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << name << ": " << line;
      last = j.value("event", "");
    }
  }
  EXPECT_EQ(last, "session_end") << "the newest event is in the current log";
}
#endif

}  // namespace
}  // namespace tp
