// Saves under injected faults: every system call of one save failed in turn, and a saving
// process killed at random moments. Whatever happens, memory matches the disk, the next
// start loads the old or the new state, leaves no temporary file, and names real damage.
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

// A process saving in a loop, killed at random moments: each next start loads one of the
// balances it wrote, clears the temporary file a kill leaves, and tells of nothing. A file
// torn afterwards (a disk fault) is named at the next start and the last good copy returns.
TEST_F(SaveFaults, KilledWhileSavingTheNextStartLoadsOldOrNewAndCleansUp) {
  CurrentFileOps() = SystemFileOps();
  CurrentFileOps().fsync = [](int) { return 0; };
  // One byte per write keeps each save open long enough for kills to land inside it.
  CurrentFileOps().write = [](int fd, const void* d, unsigned long n) -> long { return ::write(fd, d, n ? 1 : 0); };
  const std::string dir = platform.DataDir();
  engine.DestroyAllImmediate();

  std::mt19937 rng(20260601);
  std::uniform_int_distribution<int> delayUs(100, 3000);
  int tempsLeft = 0, finishedSaves = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int start = CoinsOnDisk();
    ASSERT_GE(start, 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      Log::SetSink([](LogLevel, std::string_view) {});
      ProfileStart started(dir);
      char go = 1;
      if (::write(ready[1], &go, 1) != 1) ::_exit(1);  // started: kills land in the saving loop
      for (int i = 0; i < 100000; ++i) UserProfile::AddCoins(1);
      ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1) << "the child did not start";
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    tempsLeft += !TempFiles(dir).empty();

    const int stored = CoinsOnDisk();
    EXPECT_GE(stored, start) << "a kill lost saved progress";
    finishedSaves += stored > start;
    const bool tear = round % 3 == 2;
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
  EXPECT_GT(tempsLeft, 0) << "no kill landed inside a save: the cleanup went untested";
  EXPECT_GT(finishedSaves, 0) << "no child ever finished a save: the kills proved nothing";
}

}  // namespace
}  // namespace tp::test
