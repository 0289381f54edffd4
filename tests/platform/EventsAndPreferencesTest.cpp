/*
 * These tests cover event delivery, preferences kept as JSON, file writes that survive a crash,
 * the limits on names in a data folder, and date arithmetic. The file tests share a fixture whose
 * folder lives for one test, so opening a second DiskDataFolder on the same path stands for a
 * program restart. What must outlast a restart is then read back through the new object, not from
 * the old one's memory. Two tests make system calls fail or count them by changing the shared
 * table behind CurrentFileOps(), and must put back their saved copy before they end.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EngineTestSupport.h"
#include "platform/core/Event.h"
#include "platform/device/AtomicFile.h"

namespace tp::test {
namespace {

// Listeners write to one shared log, so its order shows the order of calls across objects. The
// event pointer may stay null unless leaveOnCall is set.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  Event<int>* event = nullptr;
  bool leaveOnCall = false;
  void OnValue(int v) {
    log->push_back(name + " " + std::to_string(v));
    if (leaveOnCall) event->Unsubscribe(this, &Listener::OnValue);
  }
  void Other(int) { log->push_back(name + " other"); }
};

// Calls follow subscription order, which is how the log tells the two equal entries apart: had the
// first one gone instead, it would read "b 1", "a 1", "a other".
TEST(Events, SubscribeAppendsUnsubscribeRemovesTheMostRecentEqualOne) {
  Event<int> e;
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&b, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&a, &Listener::Other);
  e.Unsubscribe(&a, &Listener::OnValue);  // the third one goes, the first stays
  e.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a 1", "b 1", "a other"}));
  e.Unsubscribe(&b, &Listener::Other);  // not subscribed: nothing happens
  EXPECT_EQ(e.ListenerCount(), 3u);
}

// Removing a during the first raise must not make that same raise skip b, which stands right after
// it in the list.
TEST(Events, AListenerMayUnsubscribeWhileBeingCalled) {
  Event<int> e;
  std::vector<std::string> log;
  Listener a{&log, "a", &e, true}, b{&log, "b"};
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&b, &Listener::OnValue);
  e.Raise(1);
  e.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a 1", "b 1", "b 2"}));
}

class Preferences : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time apart. Tests within one process
  // get the same path, so TearDown has to empty it for the next one.
  std::string dir = (std::filesystem::temp_directory_path() / ("tp-prefs-" + std::to_string(::getpid()))).string();
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// The blocks build on each other through the disk: each closes its objects before the next opens
// the folder, and the last one needs the .bad file made by the one before it.
TEST_F(Preferences, SurviveARestartAndOddFilesLoseNothingElse) {
  {
    DiskDataFolder folder(dir);
    JsonPreferences prefs(folder);
    prefs.SetInt("IsMusicOff", 1);
    prefs.SetString("PlayerName", "Zoë \"<&>\"");
  }
  {
    DiskDataFolder folder(dir);
    JsonPreferences prefs(folder);
    EXPECT_EQ(prefs.GetInt("IsMusicOff", 0), 1);
    EXPECT_EQ(prefs.GetString("PlayerName", "Player"), "Zoë \"<&>\"");
    EXPECT_EQ(prefs.GetInt("Missing", -1), -1);
    EXPECT_EQ(prefs.GetInt("PlayerName", 5), 5) << "a string read as an int gives the default";
  }
  {
    DiskDataFolder folder(dir);
    // None of the odd values fits an int: 1.5 has a fraction, and 99999999999 is above 2147483647.
    // They give the default, while d beside them still loads.
    ASSERT_TRUE(folder.WriteAll("preferences.json", "{\"a\": 1.5, \"b\": [1], \"c\": 99999999999, \"d\": 4}"));
    JsonPreferences prefs(folder);
    EXPECT_EQ(prefs.GetInt("d"), 4);
    EXPECT_EQ(prefs.GetInt("a", -1), -1);
    EXPECT_EQ(prefs.GetInt("c", -1), -1);
  }
  {
    DiskDataFolder folder(dir);
    ASSERT_TRUE(folder.WriteAll("preferences.json", "{not json"));
    JsonPreferences prefs(folder);
    EXPECT_FALSE(prefs.LoadProblem().empty());
    EXPECT_TRUE(folder.Exists("preferences.json.bad")) << "the damaged file is kept aside";
    // The block before stored d as 4, so the 0 shows that nothing of the older content is used.
    EXPECT_EQ(prefs.GetInt("d", 0), 0);
  }
  {
    // A second damage is kept beside the first, not over it.
    DiskDataFolder folder(dir);
    // This is valid JSON, but its top level is an array and not an object, which counts as damage
    // too.
    ASSERT_TRUE(folder.WriteAll("preferences.json", "[\"second damage\"]"));
    JsonPreferences prefs(folder);
    EXPECT_NE(prefs.LoadProblem().find("preferences.json.bad2"), std::string::npos) << prefs.LoadProblem();
    EXPECT_EQ(folder.ReadAll("preferences.json.bad"), "{not json");
    EXPECT_EQ(folder.ReadAll("preferences.json.bad2"), "[\"second damage\"]");
  }
}

TEST_F(Preferences, AnAtomicFileIsNeverSeenHalfWritten) {
  DiskDataFolder folder(dir);
  // Different letters and lengths make a cut or mixed file equal to neither string.
  const std::string a(200000, 'a'), b(300000, 'b');
  ASSERT_TRUE(folder.WriteAll("data.bin", a));
  // A child rewrites the file as fast as it can and is killed at some moment; the
  // file is always one whole version.
  for (int round = 0; round < 5; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no exit, so the child never returns into the test framework; only the kill
      // ends it.
      for (int i = 0;; ++i) (void)WriteFileAtomic(folder.PathOf("data.bin"), i % 2 ? a : b);
    }
    // The waits are 2, 5, 8, 11 and 14 ms, so the kills land at different moments of a write.
    usleep(2000 + round * 3000);
    kill(child, SIGKILL);
    // Waiting until the child is gone means nothing can still change the file during the read
    // below.
    waitpid(child, nullptr, 0);
    auto text = folder.ReadAll("data.bin");
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == a || *text == b) << "size " << text->size();
  }
  DiskDataFolder reopened(dir);  // start-up cleans what the killed writer left
  EXPECT_TRUE(reopened.List("*.tmp-*").empty());
}

// What a crash can leave at each step of a save that keeps the previous file, and what the
// next start makes of it: the copy is always the save before the one on disk.
TEST_F(Preferences, AStartAfterACrashMidSaveKeepsTheNewestPreviousCopy) {
  struct Case {
    const char* step;
    bool newInPlace;  // the new file had moved in when the crash came
  };
  for (Case c : {Case{"killed before the new file moved in", false}, Case{"killed after it moved in", true}}) {
    SCOPED_TRACE(c.step);
    // Both cases run inside one test, with no TearDown between them, so the folder is emptied
    // here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto put = [&](const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; };
    put("save.xml.bak", "two saves ago");
    put("save.xml", "last save");
    const std::string kept = dir + "/save.xml.bak" + std::string(kPreviousMarker) + "q1";
    // A hard link gives the last save a second name without copying it.
    ASSERT_EQ(::link((dir + "/save.xml").c_str(), kept.c_str()), 0);
    put("save.xml" + std::string(kTempMarker) + "q2", "half of the ne");
    if (c.newInPlace) {
      // Removing the name first matters: writing through it would truncate the file that the kept
      // link also names, and "last save" would be lost.
      std::filesystem::remove(dir + "/save.xml");
      put("save.xml", "new save");
    }
    DiskDataFolder reopened(dir);
    EXPECT_EQ(reopened.ReadAll("save.xml"), c.newInPlace ? "new save" : "last save");
    // If the new file never moved in, save.xml still is the last save and the old copy stays
    // right. If it did, the kept link has to become the copy.
    EXPECT_EQ(reopened.ReadAll("save.xml.bak"), c.newInPlace ? "last save" : "two saves ago");
    EXPECT_EQ(reopened.List("*.tmp-*").size() + reopened.List("*.prev-*").size(), 0u);
  }
}

TEST_F(Preferences, AFailedWriteKeepsTheOldFileAndRemovesItsTemporary) {
  DiskDataFolder folder(dir);
  ASSERT_TRUE(folder.WriteAll("f.txt", "old"));
  FileOps saved = CurrentFileOps();
  CurrentFileOps().fsync = [](int) {
    errno = EIO;
    return -1;
  };
  Status s = folder.WriteAll("f.txt", "new");
  // The table is restored before the first ASSERT, which could leave the test early and let the
  // failing fsync reach later tests.
  CurrentFileOps() = saved;
  ASSERT_FALSE(s);
  EXPECT_NE(s.ErrorMessage().find("fsync failed"), std::string::npos);
  EXPECT_EQ(folder.ReadAll("f.txt").value_or(""), "old");
  EXPECT_EQ(folder.List("*").size(), 1u);
}

int g_renames = 0;
// It calls the system table, because CurrentFileOps() holds this very function while it is
// installed and would recurse forever.
int CountingRename(const char* from, const char* to) {
  ++g_renames;
  return SystemFileOps().rename(from, to);
}

// A completed save moves its file into place with one rename, so the rename count tells whether
// anything was written.
TEST_F(Preferences, SettingTheSameValueWritesNothingUnlessTheLastWriteFailed) {
  DiskDataFolder folder(dir);
  JsonPreferences prefs(folder);
  prefs.SetInt("IsMusicOff", 1);
  prefs.SetString("PlayerName", "Ann");
  FileOps saved = CurrentFileOps();
  g_renames = 0;
  CurrentFileOps().rename = CountingRename;
  prefs.SetInt("IsMusicOff", 1);
  prefs.SetString("PlayerName", "Ann");
  EXPECT_EQ(g_renames, 0);
  prefs.SetString("PlayerName", "Bob");
  EXPECT_EQ(g_renames, 1);

  CurrentFileOps().fsync = [](int) {
    errno = EIO;
    return -1;
  };
  prefs.SetInt("IsMusicOff", 0);  // fails: memory is ahead of the file
  CurrentFileOps().fsync = saved.fsync;
  prefs.SetInt("IsMusicOff", 0);  // the same value, written this time
  CurrentFileOps() = saved;
  // A fresh object reads the file itself. Had the second call been skipped as unchanged, the file
  // would still hold 1.
  EXPECT_EQ(JsonPreferences(folder).GetInt("IsMusicOff", -1), 0);
}

// Parent paths, subfolders and absolute paths are all refused. The checks are EXPECTs, so the
// clean-up at the end runs even when one fails.
TEST(DataFolder, NamesStayInsideTheFolder) {
  std::string dir = (std::filesystem::temp_directory_path() / ("tp-folder-" + std::to_string(::getpid()))).string();
  DiskDataFolder folder(dir);
  EXPECT_FALSE(folder.WriteAll("../escape.txt", "x"));
  EXPECT_FALSE(folder.WriteAll("sub/x.txt", "x"));
  EXPECT_FALSE(folder.ReadAll("/etc/passwd"));
  std::filesystem::remove_all(dir);
}

TEST(LocalDateTimes, FormatParseAndArithmetic) {
  LocalDateTime t{2021, 3, 5, 14, 7, 9};
  EXPECT_EQ(t.Format("dd-MM-yyyy_HH:mm:ss"), "05-03-2021_14:07:09");
  EXPECT_EQ(LocalDateTime::Parse("2021-03-05 14:07:09"), t);
  EXPECT_EQ(t.AddSeconds(86400 * 365).Format("yyyy-MM-dd"), "2022-03-05");
  // One hour after 23:00 on 28 February crosses midnight, and 2024 is a leap year, so the 29th
  // exists.
  EXPECT_EQ(LocalDateTime({2024, 2, 28, 23, 0, 0}).AddSeconds(3600).Format("MM-dd"), "02-29");
  // The texts fail in different ways: empty, no date at all, month 13, a 30 February that is well
  // formed but does not exist, and a letter among the seconds.
  for (const char* bad : {"", "yesterday", "2021-13-01 00:00:00", "2021-02-30 10:00:00", "2021-03-05 14:07:0x"})
    EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
}

}  // namespace
}  // namespace tp::test
