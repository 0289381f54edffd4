// Ways a player's progress used to be lost: a second game on the same folder, a missing or
// damaged file beside a good copy, damage that still deciphers, a good copy as old as the
// last start. Each case lays out a folder as a played game leaves it, damages it, starts
// again and looks at what the player gets back and what is left on disk.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "ProfileTestSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/device/DataFolderLock.h"
#include "profile/ProfileDocuments.h"
#include "support/ProgramRun.h"

namespace tp::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int coins = -1;
  int level = -1;
  std::string notice;
};

// One start of the game on `dir`, optionally playing a little; the engine goes at the end.
Outcome StartOn(const std::string& dir, const std::function<void(UserProfile&)>& play = {}) {
  Engine e{std::make_shared<AssetDatabase>()};
  HeadlessOptions o;
  o.dataDir = dir;
  HeadlessPlatform hp(e, o);
  e.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
  UserProfile::ResetClassMembers();
  auto* p = e.CreateObject("UserProfile")->AddComponent<UserProfile>();
  Outcome r{UserProfile::CoinBalance(), UserProfile::UserCurrentLevel(), p->TakeStartupNotice()};
  if (play) play(*p);
  e.DestroyAllImmediate();
  return r;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A game played once: a first start, then three saves (100, 150, 175 coins).
void PlayedFolder(const std::string& dir) {
  StartOn(dir, [](UserProfile&) {
    UserProfile::AddCoins(100);
    UserProfile::AddCoins(50);
    UserProfile::AddCoins(25);
  });
}

// Enciphered as a save from before the check value was written.
std::string OldSave(const std::string& xml) { return DataEncryptor::Encrypt(xml); }

std::string Without(std::string xml, const std::string& piece) {
  size_t at = xml.find(piece);
  // A piece that is not there would leave the save whole and the case proving nothing.
  if (at == std::string::npos)
    ADD_FAILURE() << "the test save has no " << piece;
  else
    xml.erase(at, piece.size());
  return xml;
}

class ProgressLoss : public ::testing::Test {
 public:
  ProgressLoss() {
    std::string tmpl = (fs::temp_directory_path() / "tidepath-loss-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
  }
  ~ProgressLoss() override {
    UserProfile::ResetClassMembers();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string At(const std::string& name) const { return dir + "/" + name; }
  SkipFsync skipFsync;
  LogCapture quiet;
  std::string dir;
};

TEST_F(ProgressLoss, EachDamageComesBackFromTheGoodCopyOrSaysANewGameStarted) {
  struct Case {
    const char* name;
    std::function<void(ProgressLoss&)> damage;
    int coins;           // what the player has after the next start
    const char* notice;  // part of what the player is told ("" for nothing at all)
    bool copyUntouched;  // the good copy is byte for byte what it was
  };
  const std::vector<Case> cases = {
      {"the file deleted", [](ProgressLoss& t) { fs::remove(t.At("UserData.xml")); }, 150, "missing", true},
      {"the file cut in half (the last session is not lost, only the last save)",
       [](ProgressLoss& t) { fs::resize_file(t.At("UserData.xml"), fs::file_size(t.At("UserData.xml")) / 2); }, 150,
       "damaged", true},
      {"a whole save that deciphers but misses the net ids",
       [](ProgressLoss& t) {
         Write(t.At("UserData.xml"),
               OldSave(Without(UserXml(900, 5), "  <PlayerNetID value=\"1\" OwenedNets=\"1\" />\n")));
       },
       150, "damaged", true},
      {"a whole save at level 0", [](ProgressLoss& t) { Write(t.At("UserData.xml"), OldSave(UserXml(900, 0))); }, 150,
       "damaged", true},
      {"a whole save whose power has no price",
       [](ProgressLoss& t) {
         Write(t.At("UserData.xml"), OldSave(UserXml(900, 5, "  <Power id=\"3\" value=\"1\" Desc=\"x\" />\n")));
       },
       150, "damaged", true},
      {"a whole save with no power records",
       [](ProgressLoss& t) {
         std::string xml = UserXml(900, 5);
         xml = Without(Without(xml, "  <Power id=\"1\" value=\"2\" Desc=\"First\" PowerValue=\"200\" Size=\"4\" />\n"),
                       "  <Power id=\"2\" value=\"0\" Desc=\"Second\" PowerValue=\"350\" Size=\"1\" />\n");
         Write(t.At("UserData.xml"), OldSave(xml));
       },
       150, "damaged", true},
      {"an old save without a check value loads as it is",
       [](ProgressLoss& t) { Write(t.At("UserData.xml"), OldSave(UserXml(321, 4))); }, 321, "", true},
      {"the file and its copy both damaged",
       [](ProgressLoss& t) {
         Write(t.At("UserData.xml"), "garbage");
         Write(t.At("UserData.xml.bak"), OldSave("<UserData><CoinValue value=\"1\" /></UserData>"));
       },
       0, "new game", false},
      {"the file missing and its copy damaged",
       [](ProgressLoss& t) {
         fs::remove(t.At("UserData.xml"));
         fs::resize_file(t.At("UserData.xml.bak"), 10);
       },
       0, "new game", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    PlayedFolder(dir);
    const std::string copy = Read(At("UserData.xml.bak"));
    c.damage(*this);
    const bool hadFile = fs::exists(At("UserData.xml"));
    const std::string damaged = hadFile ? Read(At("UserData.xml")) : "";

    Outcome o = StartOn(dir);
    EXPECT_EQ(o.coins, c.coins);
    if (std::string(c.notice).empty()) {
      EXPECT_EQ(o.notice, "");
    } else {
      EXPECT_NE(o.notice.find(c.notice), std::string::npos) << o.notice;
    }
    if (c.copyUntouched) {
      EXPECT_EQ(Read(At("UserData.xml.bak")), copy) << "the good copy was replaced";
    } else {
      // What was there is kept aside and the new copy is good.
      EXPECT_TRUE(fs::exists(At("UserData.xml.bak.bad")));
      EXPECT_TRUE(DataEncryptor::Decrypt(Read(At("UserData.xml.bak"))));
    }
    if (hadFile && c.coins != 321) {
      EXPECT_EQ(Read(At("UserData.xml.bad")), damaged) << "the damaged file is kept";
    }
    // What came back is what the next start finds, quietly.
    Outcome again = StartOn(dir);
    EXPECT_EQ(again.coins, c.coins);
    EXPECT_EQ(again.notice, "");
  }
}

TEST_F(ProgressLoss, EverySaveKeepsThePreviousGoodSaveAsTheCopyWithACheckValue) {
  StartOn(dir);
  std::vector<std::string> saves;
  StartOn(dir, [&](UserProfile&) {
    for (int coins : {10, 20, 30}) {
      UserProfile::SetDirectCoins(coins);
      saves.push_back(Read(At("UserData.xml")));
      if (saves.size() > 1) {
        EXPECT_EQ(Read(At("UserData.xml.bak")), saves[saves.size() - 2]) << coins;
      }
    }
  });
  // On disk it is still the same format: standard AES, then XML; the check is a comment.
  auto plain = StandardDecipher(saves.back());
  ASSERT_TRUE(plain);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(plain->c_str()));
  EXPECT_EQ(doc.document_element().child("CoinValue").attribute("value").as_int(), 30);
  EXPECT_NE(plain->find("<!--tidepath sha256 "), std::string::npos);
  EXPECT_EQ(SplitDigest(*plain).kind, DigestSplit::Kind::Intact);
}

// Every Base64 character of a save swapped in turn: a file that still deciphers is never
// taken unless it deciphers to the very same text.
TEST_F(ProgressLoss, ASwappedCharacterThatStillDeciphersIsRecognisedAsDamage) {
  PlayedFolder(dir);
  const std::string good = Read(At("UserData.xml"));
  const std::string copy = Read(At("UserData.xml.bak"));
  const std::string plain = DataEncryptor::Decrypt(good).Value();
  int deciphered = 0;
  for (size_t at = 0; at + 2 < good.size(); at += 3) {
    std::string bytes = good;
    bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
    auto text = DataEncryptor::Decrypt(bytes);
    if (!text || text.Value() == plain) continue;
    ++deciphered;
    SCOPED_TRACE("character " + std::to_string(at));
    Write(At("UserData.xml"), bytes);
    Write(At("UserData.xml.bak"), copy);
    Outcome o = StartOn(dir);
    EXPECT_EQ(o.coins, 150);
    EXPECT_NE(o.notice.find("damaged"), std::string::npos);
    EXPECT_EQ(Read(At("UserData.xml.bak")), copy);
  }
  EXPECT_GT(deciphered, 20) << "too few swaps deciphered to test the check";
}

// A start that restores the good copy, killed at random moments while it writes; or
// failing for a full disk. Whatever was left, the next start brings the good copy back and
// the copy itself is never replaced.
TEST_F(ProgressLoss, ARecoveryKilledOrOutOfSpaceIsFinishedByTheNextStart) {
  std::mt19937 rng(1812);
  std::uniform_int_distribution<int> delayUs(50, 4000);
  int landedInside = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(dir);
    fs::create_directories(dir);
    PlayedFolder(dir);
    const std::string copy = Read(At("UserData.xml.bak"));
    if (round % 2) {
      fs::remove(At("UserData.xml"));
    } else {
      fs::resize_file(At("UserData.xml"), 40);
    }
    const std::string before = fs::exists(At("UserData.xml")) ? Read(At("UserData.xml")) : "";

    if (round == 11) {
      // A full disk: nothing can be written, the player still gets the good copy to play.
      FileOps saved = CurrentFileOps();
      CurrentFileOps().write = [](int, const void*, unsigned long) -> long { return errno = ENOSPC, -1; };
      Outcome full = StartOn(dir);
      CurrentFileOps() = saved;
      EXPECT_EQ(full.coins, 150);
      EXPECT_NE(full.notice.find("could not be saved"), std::string::npos) << full.notice;
    } else {
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        Log::SetSink([](LogLevel, std::string_view) {});
        // One byte per write keeps the recovery's writes open long enough for a kill.
        CurrentFileOps().write = [](int fd, const void* d, unsigned long n) -> long {
          return ::write(fd, d, n ? 1 : 0);
        };
        for (int i = 0; i < 50; ++i) StartOn(dir);
        ::_exit(0);
      }
      ::usleep(static_cast<useconds_t>(delayUs(rng)));
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      const std::string now = fs::exists(At("UserData.xml")) ? Read(At("UserData.xml")) : "";
      landedInside += now == before || !fs::exists(At("UserData.xml"));
    }
    EXPECT_EQ(Read(At("UserData.xml.bak")), copy) << "the good copy was replaced during the recovery";
    Outcome next = StartOn(dir);
    EXPECT_EQ(next.coins, 150) << next.notice;
    EXPECT_EQ(Read(At("UserData.xml.bak")), copy);
  }
  EXPECT_GT(landedInside, 0) << "no kill landed before the restored file was written";
}

// Two games on one folder: the second says so in one line, exits non-zero and changes no
// file; several engines of one process share the folder.
TEST_F(ProgressLoss, ASecondGameOnTheSameFolderIsRefusedAndTouchesNothing) {
  PlayedFolder(dir);
  pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    ::execl(TIDEPATH_BINARY, TIDEPATH_BINARY, "--headless", "--frames", "200000000", "--data-dir", dir.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  struct Reap {  // whatever the test finds, the first game does not outlive it
    pid_t pid;
    ~Reap() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } reap{first};
  // Held once a lock of our own on the lock file is refused.
  bool held = false;
  for (int i = 0; i < 1000 && !held; ++i) {
    int fd = ::open(At(kDataFolderLockName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      ::close(fd);
    }
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(held) << "the first game never took the folder";
  // Give the first game time to finish its start, then nothing in the folder may change.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto snapshot = [&] {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (auto& e : fs::directory_iterator(dir))
      files[e.path().filename().string()] = {Read(e.path().string()), fs::last_write_time(e.path())};
    return files;
  };
  const auto before = snapshot();
  for (const std::string& args :
       {std::string("--headless --frames 3"), std::string("--headless --autoplay 1"), std::string("--validate")}) {
    SCOPED_TRACE(args);
    ProgramResult r = RunTidepath(args + " --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
    EXPECT_NE(r.output.find("already running"), std::string::npos) << r.output;
  }
  EXPECT_EQ(snapshot(), before) << "the refused game touched a file";
  ::kill(first, SIGKILL);

  ::waitpid(first, nullptr, 0);
  reap.pid = -1;
  // Free again, and within one process two platforms on the folder work side by side.
  Engine e{std::make_shared<AssetDatabase>()};
  HeadlessOptions o;
  o.dataDir = dir;
  HeadlessPlatform hp(e, o);
  Outcome inner = StartOn(dir);
  EXPECT_EQ(inner.coins, 175);
  auto lock = DataFolderLock::Acquire(dir);
  EXPECT_TRUE(lock) << lock.ErrorMessage();
}

}  // namespace
}  // namespace tp::test

namespace tp::test {
namespace {

// A game running on `dir` in a process of its own, killed when the value goes.
struct RunningGame {
  explicit RunningGame(const std::string& dir) {
    pid = ::fork();
    if (pid == 0) {
      ::execl(TIDEPATH_BINARY, TIDEPATH_BINARY, "--headless", "--frames", "200000000", "--data-dir", dir.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~RunningGame() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  // True once the game holds the folder (a lock of our own on its lock file is refused).
  bool Holds(const std::string& lockFile) const {
    for (int i = 0; i < 1000; ++i) {
      int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) {
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        if (held) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  pid_t pid = -1;
};

// However the lock file is taken away or swapped while a game runs, a second game on the
// folder is still refused.
TEST_F(ProgressLoss, ALockFileDeletedOrReplacedWhileAGameRunsStillKeepsASecondGameOut) {
  const std::string lock = At(kDataFolderLockName);
  const std::vector<std::pair<const char*, std::function<void()>>> tampers = {
      {"deleted", [&] { fs::remove(lock); }},
      {"renamed away", [&] { fs::rename(lock, At("elsewhere.lock")); }},
      {"replaced by a new file",
       [&] {
         Write(At("new.lock"), "");
         fs::rename(At("new.lock"), lock);
       }},
  };
  for (const auto& [name, tamper] : tampers) {
    SCOPED_TRACE(name);
    PlayedFolder(dir);
    RunningGame first(dir);
    ASSERT_TRUE(first.Holds(lock)) << "the first game never took the folder";
    tamper();
    ProgramResult r = RunTidepath("--headless --frames 3 --data-dir '" + dir + "'");
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("already running"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace tp::test
