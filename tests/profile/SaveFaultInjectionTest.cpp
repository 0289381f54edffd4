// Saves under injected faults: every system call of one save failed in turn, and a saving
// process killed before each of those calls in turn. Whatever happens, memory matches the disk,
// the next start loads the old or the new state, leaves no temporary file, and names real damage.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "ProfileTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/device/AtomicFile.h"
#include "profile/ProfileDocuments.h"

namespace tp::test {
namespace {

namespace fs = std::filesystem;

// Numbers the system calls of each user data write (open, every write, fsync, close,
// rename, then the folder's open, fsync and close) and fails the chosen one.
// Writes pass at most kChunk bytes, so that one save takes several writes.
struct Injector {
  enum class Fault { None, Error, ZeroWrite };
  static constexpr unsigned long kChunk = 128;

  static inline int failAt = -1;
  static inline Fault fault = Fault::None;
  static inline int failErrno = EIO;
  static inline std::vector<std::string> trace;  // the calls of the last write, in order

  static inline bool active = false, renamed = false;
  static inline int fileFd = -1, folderFd = -1;

  static void Reset(int at = -1, Fault f = Fault::None, int err = EIO) {
    failAt = at;
    fault = f;
    failErrno = err;
    trace.clear();
    active = renamed = false;
    fileFd = folderFd = -1;
  }
  // True when this call (already in the trace) is the one to fail.
  static bool Count(const std::string& call) {
    trace.push_back(call);
    return static_cast<int>(trace.size()) - 1 == failAt;
  }

  static int Open(const char* path, int flags, int mode) {
    std::string p = path;
    if (p.find("UserData.xml" + std::string(kTempMarker)) != std::string::npos) {
      Reset(failAt, fault, failErrno);
      active = true;
      if (Count("open")) return errno = failErrno, -1;
      return fileFd = ::open(path, flags, mode);
    }
    if (active && renamed && (flags & O_DIRECTORY)) {
      if (Count("open folder")) return active = false, errno = failErrno, -1;
      return folderFd = ::open(path, flags, mode);
    }
    active = false;  // some other file
    return ::open(path, flags, mode);
  }
  static long Write(int fd, const void* data, unsigned long size) {
    if (active && fd == fileFd && Count("write")) {
      if (fault == Fault::ZeroWrite) return 0;
      return errno = failErrno, -1;
    }
    return ::write(fd, data, std::min(size, kChunk));
  }
  static int Fsync(int fd) {
    if (active && (fd == fileFd || fd == folderFd) && Count(fd == fileFd ? "fsync" : "fsync folder"))
      return errno = failErrno, -1;
    return 0;  // durability itself is not under test; the order of calls is
  }
  static int Close(int fd) {
    const bool mine = active && (fd == fileFd || fd == folderFd);
    const bool folder = fd == folderFd;
    int rc = ::close(fd);
    if (mine) {
      if (folder) active = false;
      fileFd = folder ? fileFd : -1;  // its number may come back for the folder
      if (Count(folder ? "close folder" : "close")) return errno = failErrno, -1;
    }
    return rc;
  }
  static int Rename(const char* from, const char* to) {
    // The save's own rename; the good copy's name moving along is not one of its steps.
    if (active && std::string(from).find("UserData.xml" + std::string(kTempMarker)) != std::string::npos) {
      if (Count("rename")) return errno = failErrno, -1;
      renamed = true;
    }
    return ::rename(from, to);
  }
  static void Install() {
    FileOps& ops = CurrentFileOps();
    ops.open = Open;
    ops.write = Write;
    ops.fsync = Fsync;
    ops.close = Close;
    ops.rename = Rename;
  }
};

std::vector<std::string> TempFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (const std::string n = e.path().filename().string();
        n.find(kTempMarker) != std::string::npos || n.find(kPreviousMarker) != std::string::npos)
      out.push_back(e.path().string());
  return out;
}

// The balance a fresh start reads from the folder, and what it told the player.
struct NextStart {
  int coins = -1;
  std::string notice;
  std::vector<std::string> tempsAfter;
};
// A start of the game on the data folder `dir`: the profile loads from what is there.
struct ProfileStart {
  static HeadlessOptions In(const std::string& dir) {
    HeadlessOptions o;
    o.dataDir = dir;
    return o;
  }
  explicit ProfileStart(const std::string& dir) : hp(e, In(dir)) {
    e.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    UserProfile::ResetClassMembers();
    profile = e.CreateObject("UserProfile")->AddComponent<UserProfile>();
  }
  Engine e{std::make_shared<AssetDatabase>()};
  HeadlessPlatform hp;
  UserProfile* profile = nullptr;
};

NextStart StartAgain(const std::string& dir) {
  ProfileStart start(dir);
  NextStart r{UserProfile::CoinBalance(), start.profile->TakeStartupNotice(), TempFiles(dir)};
  start.e.DestroyAllImmediate();
  return r;
}

// The balance in a stored file, read through the current engine's data folder.
int CoinsIn(const std::string& name) {
  auto doc = UserProfile::ParseXML(name, true, false);
  if (!doc) return -1;
  return ParseDecimal(doc.Value()->document_element().child("CoinValue").attribute("value").value()).value_or(-1);
}
int CoinsOnDisk() { return CoinsIn(UserProfile::userDataXMLName); }

class SaveFaults : public ProfileTest {
 protected:
  void SetUp() override {
    saved_ = CurrentFileOps();
    Store("UserData.xml", UserXml(100, 3));
    Start();
  }
  void TearDown() override {
    CurrentFileOps() = saved_;
    Injector::Reset();
  }
  FileOps saved_;
};

TEST_F(SaveFaults, EveryCallOfASaveFailedInTurnLeavesOneStateOnDiskInMemoryAndAtTheNextStart) {
  Injector::Install();
  Injector::Reset();
  UserProfile::AddCoins(1);  // learn the calls of one save
  const std::vector<std::string> calls = Injector::trace;
  ASSERT_GE(std::count(calls.begin(), calls.end(), "write"), 3) << "one save should take several writes here";
  const int renameAt = static_cast<int>(std::find(calls.begin(), calls.end(), "rename") - calls.begin());
  ASSERT_LT(renameAt, static_cast<int>(calls.size()));
  ASSERT_NE(std::find(calls.begin(), calls.end(), "fsync folder"), calls.end()) << testing::PrintToString(calls);

  struct Fault {
    const char* name;
    Injector::Fault fault;
    int err;
  };
  for (size_t at = 0; at < calls.size(); ++at) {
    std::vector<Fault> faults = {{"EIO", Injector::Fault::Error, EIO}};
    if (calls[at] == "write" || calls[at] == "open") faults.push_back({"ENOSPC", Injector::Fault::Error, ENOSPC});
    if (calls[at] == "write") faults.push_back({"no progress", Injector::Fault::ZeroWrite, 0});
    for (const Fault& f : faults) {
      SCOPED_TRACE("call " + std::to_string(at) + " (" + calls[at] + ") fails: " + f.name);
      const int before = UserProfile::CoinBalance();
      const std::string bytesBefore = *Files().ReadAll("UserData.xml");
      LogCapture log;
      Injector::Reset(static_cast<int>(at), f.fault, f.err);
      UserProfile::AddCoins(10);
      const std::vector<std::string> made = Injector::trace;
      Injector::Reset();
      ASSERT_GT(made.size(), at);
      EXPECT_EQ(made[at], calls[at]);
      // Nothing is retried after a failure, least of all an fsync on the same descriptor.
      for (size_t later = at + 1; later < made.size(); ++later)
        EXPECT_TRUE(made[later] == "close" || made[later] == "close folder") << made[later] << " after the failure";
      EXPECT_TRUE(TempFiles(platform.DataDir()).empty());

      const int onDisk = CoinsOnDisk();
      EXPECT_EQ(UserProfile::CoinBalance(), onDisk) << "memory and disk disagree";
      if (static_cast<int>(at) <= renameAt) {
        EXPECT_EQ(UserProfile::CoinBalance(), before);
        EXPECT_EQ(*Files().ReadAll("UserData.xml"), bytesBefore);
      } else {
        EXPECT_EQ(UserProfile::CoinBalance(), before + 10);  // the new file is in place
      }
      if (calls[at] != "open folder" && calls[at] != "close folder") {
        ASSERT_EQ(log.Errors(), 1u) << "a failed step is said once";
        for (auto& [level, line] : log.lines) {
          if (level == LogLevel::Error) {
            EXPECT_NE(line.find("UserData.xml"), std::string::npos) << line;
          }
        }
      }

      // The next start reads what the disk holds, quietly.
      engine.DestroyAllImmediate();
      NextStart next = StartAgain(platform.DataDir());
      EXPECT_EQ(next.coins, onDisk);
      EXPECT_EQ(next.notice, "");
      EXPECT_TRUE(next.tempsAfter.empty());
      Start();  // and play on from there
    }
  }
}

// Counts every file-system call a save makes and kills the process just before the chosen
// one: the kills land at known steps of a save, whatever the machine's load.
struct KillAtCall {
  static inline int calls = 0;
  static inline int killAt = -1;  // -1: count only
  static inline std::vector<std::string> trace;

  static void Before(const char* call) {
    if (calls++ == killAt) ::raise(SIGKILL);
    if (killAt < 0) trace.emplace_back(call);
  }
  static int Open(const char* p, int f, int m) { return Before("open"), ::open(p, f, m); }
  static long Write(int fd, const void* d, unsigned long n) { return Before("write"), ::write(fd, d, n); }
  static int Fsync(int) { return Before("fsync"), 0; }  // durability is not under test
  static int Close(int fd) { return Before("close"), ::close(fd); }
  static int Rename(const char* a, const char* b) { return Before("rename"), ::rename(a, b); }
  static int Unlink(const char* p) { return Before("unlink"), ::unlink(p); }
  static int Link(const char* a, const char* b) { return Before("link"), ::link(a, b); }
  static void Install(int at) {
    calls = 0;
    killAt = at;
    trace.clear();
    CurrentFileOps() = FileOps{Open, Write, Fsync, Close, Rename, Unlink, Link};
  }
};

// A process saving in a loop, killed at each step of its second save in turn: each next
// start loads the balance of the first save or of the second, clears the temporary file the
// kill leaves, and tells of nothing. A file torn afterwards (a disk fault) is named at the
// next start and the last good copy returns.
TEST_F(SaveFaults, KilledWhileSavingTheNextStartLoadsOldOrNewAndCleansUp) {
  // The calls of one save, learnt here.
  KillAtCall::Install(-1);
  UserProfile::AddCoins(1);
  const std::vector<std::string> calls = KillAtCall::trace;
  CurrentFileOps() = saved_;
  const int renameAt = static_cast<int>(std::find(calls.begin(), calls.end(), "rename") - calls.begin());
  ASSERT_LT(renameAt, static_cast<int>(calls.size())) << testing::PrintToString(calls);
  ASSERT_GE(calls.size(), 8u) << testing::PrintToString(calls);
  const std::string dir = platform.DataDir();
  engine.DestroyAllImmediate();

  int tempsLeft = 0;
  for (size_t step = 0; step < calls.size(); ++step) {
    SCOPED_TRACE("killed before call " + std::to_string(step) + " (" + calls[step] + ") of the second save");
    const int start = CoinsOnDisk();
    ASSERT_GE(start, 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log::SetSink([](LogLevel, std::string_view) {});
      ProfileStart started(dir);
      KillAtCall::Install(static_cast<int>(calls.size() + step));
      for (int i = 0; i < 4; ++i) UserProfile::AddCoins(1);
      ::_exit(3);  // the kill never came
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the kill did not land inside the save";
    tempsLeft += !TempFiles(dir).empty();

    // The first save is whole; the second is whole once its rename happened.
    const int stored = CoinsOnDisk();
    EXPECT_EQ(stored, start + (static_cast<int>(step) > renameAt ? 2 : 1)) << "a kill lost saved progress";
    const bool tear = step % 3 == 2;
    if (tear) {  // half a file, as a failing disk or a writer without rename leaves it
      std::string bytes = *Files().ReadAll("UserData.xml");
      fs::resize_file(dir + "/UserData.xml", bytes.size() / 2);
    }

    LogCapture quiet;  // the torn file's lines
    NextStart next = StartAgain(dir);
    EXPECT_TRUE(next.tempsAfter.empty());
    if (tear) {
      EXPECT_NE(next.notice.find("damaged"), std::string::npos) << next.notice;
      // The good copy is the save before the last one: at most that one change is lost.
      EXPECT_LE(next.coins, stored);
      EXPECT_GE(next.coins, stored - 1) << "the good copy is older than the previous save";
      EXPECT_TRUE(Files().Exists("UserData.xml.bad"));
    } else {
      EXPECT_EQ(next.notice, "");
      EXPECT_EQ(next.coins, stored);
    }
  }
  EXPECT_GT(tempsLeft, 0) << "no kill left a temporary file: the cleanup went untested";
}

}  // namespace
}  // namespace tp::test
