// Inputs that used to crash or hang the game: saves and level data nested thousands deep,
// a level file whose inline children nest 20 000 deep, FIFOs where the game reads its files.
// Each case runs in a child process under a time limit, so a hang fails the case instead of
// the whole run, and a crash is reported as one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/Registration.h"
#include "app/Validate.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/JsonPreferences.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/DataEncryptor.h"
#include "profile/ProfileDocuments.h"
#include "profile/UserProfile.h"
#ifdef TIDEPATH_HAS_SDL
#include "platform/device/Clock.h"
#include "platform/sdl/DesktopAnalytics.h"
#endif

namespace tp {
namespace {

namespace fs = std::filesystem;

// Runs `check` in a child; its text is the failure ("" when all went well).
struct Bounded {
  // True only for a normal exit with status 0, so a child ended by any signal leaves it false.
  bool finished = false;
  // Ended by a signal other than the alarm's; a hang leaves this false and shows in `finished`
  // alone.
  bool crashed = false;
  std::string failure;
};
// Forks, runs the check in the child and carries its text back through a pipe. The parent reads
// until end of file, then collects the exit status and sorts the ending into finished, crashed or
// out of time.
Bounded RunBounded(const std::function<std::string()>& check, int seconds) {
  int out[2];
  if (::pipe(out) != 0) return {false, false, "no pipe"};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    ::alarm(static_cast<unsigned>(seconds));  // a hang ends here
    // The check changes the log sink, the engine and the profile's statics in the child's copy of
    // memory only, so no case needs to undo them for the next.
    std::string failure = check();
    (void)!::write(out[1], failure.data(), failure.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string failure;
  char buf[512];
  // Drained before waitpid: a text larger than the pipe's buffer would block the child in write
  // while the parent waited for it to exit. The loop ends only because the parent has closed its
  // own writing end.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) failure.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Bounded r;
  r.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // SIGALRM is the time limit set in the child, so it counts as a hang and not as a crash.
  r.crashed = WIFSIGNALED(status) && WTERMSIG(status) != SIGALRM;
  r.failure = failure;
  return r;
}

// Depth 2 with "<g>", "</g>" and "x" gives "<g><g>x</g></g>". The depth must not be negative, as
// the reserve converts it to an unsigned size.
std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& inside) {
  std::string s;
  s.reserve((open.size() + close.size()) * static_cast<size_t>(depth) + inside.size());
  for (int i = 0; i < depth; ++i) s += open;
  s += inside;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// The 40 coins are the mark by which the cases tell that this document was loaded.
constexpr const char* kItems =
    "<CoinValue value=\"40\" /><UserLevel value=\"3\" /><PlayerDressID value=\"1\" OwenedDresses=\"1\" />"
    "<DanceAnimationID value=\"1\" OwenedAnimations=\"1\" /><PlayerCharacterID value=\"1\" OwenedCharacters=\"1\" />"
    "<PlayerNetID value=\"1\" OwenedNets=\"1\" />";
constexpr const char* kPower = "<Power id=\"1\" value=\"0\" Desc=\"d\" PowerValue=\"5\" />";

// A user data document whose one power sits `depth` levels below the document.
std::string UserAtDepth(int depth) {
  // UserData and Power are two of the levels, so the nest gets depth - 2: for 16 it is 14 <g>
  // elements. The depth must be at least 2.
  return std::string("<UserData>") + kItems + Nested("<g>", "</g>", depth - 2, kPower) + "</UserData>";
}

// A profile start on a folder laid out by `layout`; says what went wrong, if anything.
std::string ProfileStart(const std::function<void(HeadlessPlatform&)>& layout,
                         const std::function<std::string(UserProfile&, HeadlessPlatform&)>& expect) {
  // Quiet by default; a case that reads the log sets its own sink in `layout` or `expect`, both of
  // which run later and replace this one.
  Log::SetSink([](LogLevel, std::string_view) {});
  Engine e{std::make_shared<AssetDatabase>()};
  HeadlessPlatform hp(e);
  e.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
  RegisterAllTypes();
  UserProfile::ResetClassMembers();
  hp.Prefs().SetInt("LevelUpdate_1", 1);
  // The files must lie in place before the profile component is added below; `expect` then looks
  // at once, with no frame stepped in between.
  layout(hp);
  auto* p = e.CreateObject("UserProfile")->AddComponent<UserProfile>();
  std::string failure = expect(*p, hp);
  e.DestroyAllImmediate();
  return failure;
}

// Encrypts the text as a save is stored, so that the nesting is met after decryption. Returns the
// write's error, or "" when it went well.
std::string StoredDeep(HeadlessPlatform& hp, const std::string& name, const std::string& xml) {
  Status s = hp.Files().WriteAll(name, DataEncryptor::Encrypt(xml));
  return s ? "" : s.ErrorMessage();
}

// mkfifo fails on a path that exists, so whatever holds the name is removed first.
void MakeFifo(HeadlessPlatform& hp, const std::string& name) {
  fs::remove(hp.Files().PathOf(name));
  ::mkfifo(hp.Files().PathOf(name).c_str(), 0644);
}

// A level file of its own beside the shipped assets: every folder linked but LevelPrefab,
// whose files are linked but for the one written here.
struct AssetsWithLevel {
  // Builds the folder in the system's temporary directory. LevelPrefab is made as a real folder,
  // because a link to the shipped one would put this test's level among the shipped files.
  explicit AssetsWithLevel(const std::string& json) {
    std::string tmpl = (fs::temp_directory_path() / "tidepath-assets-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs a string of its own that
    // can be changed.
    root = ::mkdtemp(tmpl.data());
    for (auto& e : fs::directory_iterator(TIDEPATH_TEST_ASSETS))
      if (e.path().filename() != "LevelPrefab") fs::create_symlink(e.path(), root + "/" + e.path().filename().string());
    fs::create_directories(root + "/LevelPrefab");
    for (auto& e : fs::directory_iterator(std::string(TIDEPATH_TEST_ASSETS) + "/LevelPrefab"))
      fs::create_symlink(e.path(), root + "/LevelPrefab/" + e.path().filename().string());
    // Removes the link, not the shipped file. Without this the stream below would follow the link
    // and overwrite the shipped Level_2.json.
    fs::remove(root + "/LevelPrefab/Level_2.json");
    std::ofstream(root + "/LevelPrefab/Level_2.json") << json;
  }
  // remove_all deletes links without following them, so the shipped assets stay. The error code
  // form keeps a failed removal from throwing out of the destructor.
  ~AssetsWithLevel() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string root;
};

// Depth 1 gives Level_2 with one child "a", whose own child is an empty object; each further step
// puts another "a" in between.
std::string DeepChildren(int depth) {
  return "{\"name\":\"Level_2\",\"children\":[" + Nested("{\"name\":\"a\",\"children\":[", "]}", depth, "{}") + "]}";
}

TEST(CrashAndHang, DeepNonRegularAndHugeInputsEndInAClearRefusal) {
  struct Case {
    const char* name;
    std::function<std::string()> check;
  };
  // Returns "" when the part is found. The quoted text is cut to 300 characters so that a long one
  // doesn't flood the report.
  auto contains = [](const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos ? "" : "expected \"" + part + "\" in: " + text.substr(0, 300);
  };
  const std::vector<Case> cases = {
      // The limit the README states: 16 elements deep loads, 17 is damage.
      {"a save 16 elements deep loads",
       [] {
         return ProfileStart([](HeadlessPlatform& hp) { StoredDeep(hp, "UserData.xml", UserAtDepth(16)); },
                             [](UserProfile& p, HeadlessPlatform&) {
                               // Both are needed: the 40 coins show that the stored document was
                               // read, the empty notice that nothing was reported about it.
                               return UserProfile::CoinBalance() == 40 && p.TakeStartupNotice().empty()
                                          ? ""
                                          : "a save at the limit was refused";
                             });
       }},
      {"a save 17 elements deep is damaged",
       [&] {
         return ProfileStart(
             [](HeadlessPlatform& hp) { StoredDeep(hp, "UserData.xml", UserAtDepth(17)); },
             [&](UserProfile& p, HeadlessPlatform&) { return contains(p.TakeStartupNotice(), "damaged"); });
       }},
      {"a save nested 10 000 deep is damaged, and the saves stay small",
       [&] {
         return ProfileStart([](HeadlessPlatform& hp) { StoredDeep(hp, "UserData.xml", UserAtDepth(10000)); },
                             [&](UserProfile& p, HeadlessPlatform& hp) {
                               UserProfile::AddCoins(1);
                               // The nest alone is about 70 000 characters (9 998 pairs of 7), so
                               // a save that still carried it would be far over 8000.
                               if (hp.Files().ReadAll("UserData.xml")->size() > 8000) return std::string("grew");
                               return contains(p.TakeStartupNotice(), "damaged");
                             });
       }},
      {"a save nested 1 000 000 deep is damaged",
       [&] {
         return ProfileStart(
             [](HeadlessPlatform& hp) { StoredDeep(hp, "UserData.xml", UserAtDepth(1000000)); },
             [&](UserProfile& p, HeadlessPlatform&) { return contains(p.TakeStartupNotice(), "damaged"); });
       }},
      {"level data nested 10 000 deep is damaged",
       [&] {
         return ProfileStart(
             [](HeadlessPlatform& hp) {
               StoredDeep(
                   hp, "LevelData.xml",
                   "<LevelData>" +
                       Nested("<w>", "</w>", 10000, "<level LevelNo=\"1\" ObjectCount=\"1\" ObjectType=\"5\" />") +
                       "</LevelData>");
             },
             [&](UserProfile& p, HeadlessPlatform&) {
               // The stored document holds a single level, so ten can't have come from it.
               if (UserProfile::LevelDetails().size() != 10) return std::string("not the template's levels");
               return contains(p.TakeStartupNotice(), "level data was damaged");
             });
       }},
      {"a level file with inline children 20 000 deep is an error naming the file",
       [&] {
         Log::SetSink([](LogLevel, std::string_view) {});
         // Declared before the engine so that it is destroyed after it: the folder is the engine's
         // asset root until then.
         AssetsWithLevel assets(DeepChildren(20000));
         Engine e{std::make_shared<AssetDatabase>()};
         e.Assets().SetRoot(assets.root);
         RegisterAllTypes();
         auto made = Prefabs::Instantiate("LevelPrefab/Level_2");
         if (made) return std::string("the deep level loaded");
         std::string failure = contains(made.ErrorMessage(), "Level_2.json");
         // The first failure is kept; each later check counts only while there is none.
         if (failure.empty()) failure = contains(made.ErrorMessage(), "nest deeper");
         // The validator has to refuse the same file as the loader did, and name it too.
         std::vector<std::string> errors = Validate::LevelTemplate("LevelPrefab/Level_2");
         if (failure.empty())
           failure = errors.empty() ? "the validator passed it" : contains(errors[0], "Level_2.json");
         e.DestroyAllImmediate();
         return failure;
       }},
      {"inline children within the limit still load",
       [] {
         // The counterpart of the case above: a refusal of all nested children would pass there
         // and fail here.
         AssetsWithLevel assets(DeepChildren(100));
         Engine e{std::make_shared<AssetDatabase>()};
         e.Assets().SetRoot(assets.root);
         RegisterAllTypes();
         auto made = Prefabs::Instantiate("LevelPrefab/Level_2");
         e.DestroyAllImmediate();
         return made ? "" : made.ErrorMessage();
       }},
      {"a FIFO at preferences.json",
       [&] {
         Log::SetSink([](LogLevel, std::string_view) {});
         std::string tmpl = (fs::temp_directory_path() / "tidepath-fifo-XXXXXX").string();
         std::string dir = ::mkdtemp(tmpl.data());
         ::mkfifo((dir + "/preferences.json").c_str(), 0644);
         std::string said;
         // Replaces the quiet sink before the folder is opened, so that what is said while the
         // preferences load is caught.
         Log::SetSink([&](LogLevel, std::string_view m) { said += std::string(m) + "\n"; });
         DiskDataFolder folder(dir);
         JsonPreferences prefs(folder);
         // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
         // a plain read would run into the time limit.
         std::string failure = contains(prefs.LoadProblem(), "is a FIFO");
         prefs.SetInt("IsMusicOff", 1);  // saved as a file in its place
         if (failure.empty() && !folder.Exists("preferences.json")) failure = "the settings were not saved";
         fs::remove_all(dir);
         return failure.empty() ? contains(said, "FIFO") : failure;
       }},
      {"a FIFO at UserData.xml.bak",
       [&] {
         std::string said;
         return ProfileStart(
             [&](HeadlessPlatform& hp) {
               // A good save beside a FIFO at its backup's name: the save must load, and the
               // backup must be made anew.
               hp.Files().WriteAll("UserData.xml",
                                   DataEncryptor::Encrypt(std::string("<UserData>") + kItems + kPower + "</UserData>"));
               MakeFifo(hp, "UserData.xml.bak");
               // Set in `layout`, so it is in place when the profile starts and its messages are
               // collected.
               Log::SetSink([&](LogLevel, std::string_view m) { said += std::string(m) + "\n"; });
             },
             [&](UserProfile&, HeadlessPlatform& hp) {
               if (UserProfile::CoinBalance() != 40) return std::string("the good file did not load");
               if (!hp.Files().Exists("UserData.xml.bak")) return std::string("no good copy in the FIFO's place");
               return contains(said, "FIFO");
             });
       }},
      {"a FIFO at UserData.xml",
       [&] {
         // No other save is laid out here, so the start has nothing good to read and must report
         // damage.
         return ProfileStart([](HeadlessPlatform& hp) { MakeFifo(hp, "UserData.xml"); },
                             [&](UserProfile& p, HeadlessPlatform& hp) {
                               if (!hp.Files().Exists("UserData.xml"))
                                 return std::string("no file in the FIFO's place");
                               return contains(p.TakeStartupNotice(), "damaged");
                             });
       }},
#ifdef TIDEPATH_HAS_SDL
      {"a FIFO at analytics.jsonl",
       [&] {
         std::string said;
         return ProfileStart([](HeadlessPlatform& hp) { MakeFifo(hp, "analytics.jsonl"); },
                             [&](UserProfile&, HeadlessPlatform& hp) {
                               // Set only here, because the messages wanted come from the
                               // analytics object made below, not from the profile's start.
                               Log::SetSink([&](LogLevel, std::string_view m) { said += std::string(m) + "\n"; });
                               SystemClock clock;
                               DesktopAnalytics a(hp.Files(), clock);
                               a.Initialize();
                               a.AddProgressionEvent(ProgressionStatus::Start, "Level_1");
                               return contains(said, "FIFO");
                             });
       }},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 60 seconds are for each case, not for the whole list.
    Bounded r = RunBounded(c.check, 60);
    // Expectations, not assertions, so one bad case doesn't keep the later ones from running. A
    // crash fails this line and the next, a hang only the next.
    EXPECT_FALSE(r.crashed) << "crashed";
    EXPECT_TRUE(r.finished) << "did not finish in time (a hang)";
    EXPECT_EQ(r.failure, "");
  }
}

}  // namespace
}  // namespace tp
