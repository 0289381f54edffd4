#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "ProfileTestSupport.h"
#include "platform/device/AtomicFile.h"

namespace tp::test {
namespace {

// Fails one step of every durable write while alive.
class FailingStep {
 public:
  enum Step { Open, Write, ShortWrite, Fsync, Close, Rename };
  // The table is shared by the whole process, so it is copied before an entry is replaced; the
  // destructor puts the copy back.
  explicit FailingStep(Step step) : saved_(CurrentFileOps()) {
    step_ = step;
    FileOps& ops = CurrentFileOps();
    switch (step) {
      case Open:
        // The comma expression sets errno first and then yields -1, the way the system call itself
        // reports a failure.
        ops.open = [](const char*, int, int) { return errno = EACCES, -1; };
        break;
      case Write:
        ops.write = [](int, const void*, unsigned long) -> long { return errno = ENOSPC, -1; };
        break;
      case ShortWrite:  // part of the bytes, then nothing more: the disk is full
        ops.write = [](int fd, const void* d, unsigned long n) -> long {
          static bool first = true;
          if (!first) return 0;
          first = false;
          // Half of the bytes really reach the file, so the caller gets a count below n and cannot
          // take the write for complete.
          return ::write(fd, d, n / 2);
        };
        break;
      case Fsync:
        ops.fsync = [](int) { return errno = EIO, -1; };
        break;
      case Close:
        // Closes the descriptor for real before reporting the error; otherwise every failing case
        // would leave one open.
        ops.close = [](int fd) { return ::close(fd), errno = EIO, -1; };
        break;
      case Rename:
        ops.rename = [](const char*, const char*) { return errno = EACCES, -1; };
        break;
    }
  }
  ~FailingStep() { CurrentFileOps() = saved_; }

 private:
  FileOps saved_;
  static inline Step step_ = Open;
};

class Saving : public ProfileTest {
 protected:
  void SetUp() override {
    CurrentFileOps() = SystemFileOps();  // the real thing here
    Store("UserData.xml", UserXml(100, 3));
    Start();
  }
};

TEST_F(Saving, AFailedWriteLeavesMemoryAndTheOldFileAndSaysSoOnce) {
  struct Case {
    const char* name;
    FailingStep::Step step;
  };
  const std::vector<Case> steps = {
      {"open", FailingStep::Open},   {"write", FailingStep::Write}, {"short write", FailingStep::ShortWrite},
      {"fsync", FailingStep::Fsync}, {"close", FailingStep::Close}, {"rename", FailingStep::Rename}};
  struct Change {
    const char* name;
    std::function<void(UserProfile&)> op;
  };
  // Coins, level, items and powers are all covered, so the values compared below each have an
  // operation that would move them if memory changed before the write had succeeded.
  const std::vector<Change> changes = {
      {"AddCoins", [](UserProfile&) { UserProfile::AddCoins(50); }},
      {"ResetCoins", [](UserProfile&) { UserProfile::ResetCoins(); }},
      {"UpdateCurrentLevel", [](UserProfile& p) { p.UpdateCurrentLevel(); }},
      {"UpdateDressID", [](UserProfile& p) { p.UpdateDressID(5); }},
      {"SetPowerCount", [](UserProfile& p) { p.SetPowerCount(1, 8); }},
  };
  EventLog events;
  events.SubscribeAll();
  // Read once for all 30 combinations, since none of them may alter a byte.
  const std::string before = *Files().ReadAll("UserData.xml");
  for (const Case& s : steps) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.name) + " failing at " + s.name);
      events.calls.clear();
      LogCapture log;
      {
        // Lives in this block alone, so the checks after it read the file with working functions.
        FailingStep fail(s.step);
        c.op(*profile);
      }
      EXPECT_EQ(*Files().ReadAll("UserData.xml"), before);
      EXPECT_EQ(UserProfile::CoinBalance(), 100);
      EXPECT_EQ(UserProfile::UserCurrentLevel(), 3);
      EXPECT_EQ(profile->ActualLevelToLoad, 3);
      EXPECT_EQ(profile->DressID, 2);
      // Comes from the document, not from a field. If the failed 5 stayed in there, the next
      // successful save would write it.
      EXPECT_EQ(profile->GetOwenedDressIDs(), "1,2");
      EXPECT_EQ(profile->GetPowerCount(1), 2);
      EXPECT_TRUE(events.calls.empty());
      // Stops the test on a mismatch, because the next lines index the first entry.
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].first, LogLevel::Error);
      EXPECT_NE(log.lines[0].second.find("UserData.xml"), std::string::npos) << log.lines[0].second;
      EXPECT_TRUE(Files().List("*.tmp-*").empty());
    }
  }
  // Once the disk takes writes again, the game goes on saving.
  UserProfile::AddCoins(1);
  // 100 plus 1: none of the failed changes has left a trace.
  EXPECT_EQ(StoredCoins(), 101);
}

// A process killed at a random moment of saving in a loop leaves a file holding one of the
// balances it wrote (or the first one), never a torn one.
TEST_F(Saving, AKilledSaveLeavesTheOldOrTheNewBalance) {
  const int initial = UserProfile::CoinBalance();
  auto storedCoins = [] {
    auto doc = UserProfile::ParseXML("UserData.xml", true, false);
    EXPECT_TRUE(doc) << doc.ErrorMessage();
    return doc ? doc.Value()->document_element().child("CoinValue").attribute("value").as_int(-1) : -1;
  };
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    int start = UserProfile::CoinBalance();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log::SetSink([](LogLevel, std::string_view) {});
      for (int i = 0; i < 2000; ++i) UserProfile::AddCoins(1);
      ::_exit(0);
    }
    // The last rounds wait for a first save to land before the kill, so that a loaded machine,
    // slow to start the child, still has kills in the middle of saving.
    if (round >= 8)
      for (int waited = 0; waited < 5000 && storedCoins() == start; ++waited) ::usleep(1000);
    ::usleep(static_cast<useconds_t>(300 + round * 700));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const int stored = storedCoins();
    EXPECT_GE(stored, start);
    EXPECT_LE(stored, start + 2000);
    // Carry the balance on in this process from whatever the child left.
    UserProfile::SetDirectCoins(stored);
  }
  EXPECT_GT(UserProfile::CoinBalance(), initial) << "no child ever finished a save: the kills proved nothing";
}

}  // namespace
}  // namespace tp::test
