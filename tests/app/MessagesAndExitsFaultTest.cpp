// What the program says and how it exits when an option or the content is wrong: an
// unusable data folder stops headless runs as it stops the window, --assets is used or
// refused, numbers are decimal with short messages, the validator checks the data templates.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/Cli.h"
#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"
#include "support/ProgramRun.h"

namespace tp::test {
namespace {

namespace fs = std::filesystem;

// The shipped assets with one file replaced: every folder linked but the one holding it.
struct AssetsWith {
  AssetsWith(const std::string& file, const std::string& text) {
    std::string tmpl = (fs::temp_directory_path() / "tidepath-assets-XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    const fs::path rel(file);
    const std::string folder = rel.begin()->string();
    for (auto& e : fs::directory_iterator(TIDEPATH_TEST_ASSETS))
      if (e.path().filename() != folder) fs::create_symlink(e.path(), root + "/" + e.path().filename().string());
    fs::create_directories(root + "/" + folder);
    for (auto& e : fs::directory_iterator(std::string(TIDEPATH_TEST_ASSETS) + "/" + folder))
      if (e.path().filename() != rel.filename())
        fs::create_symlink(e.path(), root + "/" + folder + "/" + e.path().filename().string());
    std::ofstream(root + "/" + file) << text;
  }
  ~AssetsWith() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string root;
};

std::string ShippedUserTemplate() {
  std::ifstream in(std::string(TIDEPATH_TEST_ASSETS) + "/DataFiles/UserData.xml");
  return std::string(std::istreambuf_iterator<char>(in), {});
}
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(MessagesAndExits, EachBadOptionOrTemplateGetsOneShortLineAndANonZeroExit) {
  TempDir dir;
  std::ofstream(dir / "a-file") << "x";
  AssetsWith brokenScene("Scenes/Main.json", "{ not json");
  AssetsWith noNetIds("DataFiles/UserData.xml", Replaced(ShippedUserTemplate(), "<PlayerNetID", "<PlayerNetIDs"));
  AssetsWith levelZero("DataFiles/UserData.xml",
                       Replaced(ShippedUserTemplate(), "<UserLevel value=\"1\"", "<UserLevel value=\"0\""));
  const bool root = ::geteuid() == 0;
  // As root a folder's mode does not stop writes; the player's account is tried instead.
  const std::string asPlayer = root && fs::exists("/usr/bin/setpriv")
                                   ? "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups "
                                   : std::string(root ? "" : " ");
  fs::create_directories(dir / "read-only");
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir / "read-only", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string binary = TIDEPATH_BINARY;

  struct Case {
    std::string arguments;
    int exitCode;      // -1: any non-zero
    std::string says;  // part of the one line
    std::string prefix;
  };
  std::vector<Case> cases = {
      {"--headless --frames 3 --data-dir '" + (dir / "a-file") + "'", 3, "is not a folder"},
      {"--headless --frames 3 --data-dir '" + (dir / "a-file/sub") + "'", 3, "cannot create the data folder"},
      {"--headless --autoplay 1 --data-dir '" + (dir / "a-file") + "'", 3, "is not a folder"},
      {"--validate --data-dir '" + (dir / "a-file") + "'", 3, "is not a folder"},
      {"--frames -1", -1, "\"-1\" is out of range (from 0 to 2147483647)"},
      {"--headless --autoplay 0x10", -1, "\"0x10\" is not a decimal whole number"},
      {"--headless --autoplay 010x", -1, "not a decimal whole number"},
      {"--seed 1e3 --headless --frames 1", -1, "\"1e3\" is not a decimal whole number"},
      {"--headless --frames 3 --assets /nonexistent-assets", 1, "--assets /nonexistent-assets is not a folder"},
      {"--headless --frames 3 --assets '" + brokenScene.root + "'", 1, brokenScene.root + "/Scenes/Main.json"},
      {"--validate --assets '" + noNetIds.root + "'", 1, "DataFiles/UserData.xml: <PlayerNetID> is missing"},
      {"--validate --assets '" + levelZero.root + "'", 1, "DataFiles/UserData.xml: <UserLevel value=\"0\"> is below 1"},
      {"--headless --frames 3 --assets /etc", 1, "--assets /etc is not the game's assets folder"},
      {"--headless --autoplay 1 --assets /etc", 1, "--assets /etc is not the game's assets folder"},
      {"--difficulty --routes 0x10", -1, "\"0x10\" is not a decimal whole number"},
      {"--difficulty --bends nan", -1, "\"nan\" is not a plain decimal number"},
      {"--size 540X960 --frames 1", 2, "--size wants WIDTHxHEIGHT"},
      {"--screenshot '' --frames 1", 2, "--screenshot wants a name"},
  };
  if (!asPlayer.empty())
    cases.push_back({"--headless --frames 3 --data-dir '" + (dir / "read-only") + "'", 3, "cannot be written",
                     asPlayer == " " ? "" : asPlayer});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix + c.arguments);
    ProgramResult r;
    if (c.prefix.empty()) {
      r = RunTidepath(c.arguments);
    } else {
      // Through the prefix: RunTidepath names the binary itself.
      std::string command = c.prefix + "'" + binary + "' " + c.arguments + " 2>&1";
      FILE* p = ::popen(command.c_str(), "r");
      ASSERT_TRUE(p);
      char buf[4096];
      for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
      int status = ::pclose(p);
      r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (c.exitCode >= 0) {
      EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    } else {
      EXPECT_NE(r.exitCode, 0) << r.output;
    }
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // The line that says what is wrong is short; CLI11 adds its hint on a second line.
    const std::string first = r.output.substr(0, r.output.find('\n'));
    EXPECT_LT(first.size(), 260u) << first;
  }
  // The unusable folder was left as it was.
  EXPECT_TRUE(fs::is_regular_file(dir / "a-file"));
  EXPECT_TRUE(fs::is_empty(dir / "read-only"));
}

// A data template the profile cannot start from leaves nothing to keep progress in: the
// validator names it, and an autoplay or a headless run on it exits non-zero.
TEST(MessagesAndExits, ABrokenDataTemplateFailsTheValidatorAndEveryRun) {
  const std::vector<std::pair<std::string, std::string>> templates = {
      {"DataFiles/UserData.xml", "garbage, not XML <<<"},
      {"DataFiles/LevelData.xml", ""},
  };
  for (const auto& [file, text] : templates) {
    SCOPED_TRACE(file);
    AssetsWith broken(file, text);
    TempDir dir;
    ProgramResult v = RunTidepath("--validate --assets '" + broken.root + "'");
    EXPECT_EQ(v.exitCode, 1) << v.output;
    EXPECT_NE(v.output.find(file.substr(0, file.size() - 4)), std::string::npos) << v.output;
    for (const std::string& run : {std::string("--headless --autoplay 1"), std::string("--headless --frames 3")}) {
      SCOPED_TRACE(run);
      ProgramResult r = RunTidepath(run + " --assets '" + broken.root + "' --data-dir '" + dir.Path() + "'");
      EXPECT_NE(r.exitCode, 0) << r.output;
      EXPECT_NE(r.output.find("progress"), std::string::npos) << r.output;
    }
  }
}

nlohmann::json ShippedLevel1() {
  std::ifstream in(std::string(TIDEPATH_TEST_ASSETS) + "/LevelPrefab/Level_1.json");
  return nlohmann::json::parse(in);
}
nlohmann::json& Demo(nlohmann::json& level) {
  for (auto& c : level["components"])
    if (c["type"] == "DemoSolution") return c["fields"];
  ADD_FAILURE() << "the shipped level 1 has no DemoSolution";
  return level;
}

// Level files that parse and keep every named part but cannot be played (or lose an object
// far out of reach): the validator says what is wrong with each, and playing them exits
// non-zero.
TEST(MessagesAndExits, LevelsThatCannotBePlayedFailTheValidator) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> breakIt;
    std::string says;
    bool playFails = true;  // false: the level plays, only the far object is lost
  };
  const std::vector<Case> cases = {
      {"200 000 strokes",
       [](nlohmann::json& l) {
         nlohmann::json stroke = {{"StartTime", 0.2}, {"Points", {{-5.0, -0.9, 3.2}}}};
         Demo(l)["Strokes"] = nlohmann::json::array();
         for (int i = 0; i < 200000; ++i) Demo(l)["Strokes"].push_back(stroke);
       },
       "DemoSolution's 200000 strokes take more than its TimeLimit of 45 s to draw"},
      {"a stroke point at 1e30",
       [](nlohmann::json& l) {
         Demo(l)["Strokes"][0]["Points"][1] = {-5.0, 1e30, 1.7};
       },
       "DemoSolution has a stroke point beyond 1000 units of the origin"},
      {"a scale of 0",
       [](nlohmann::json& l) {
         l["transform"]["scale"] = {0, 0, 0};
       },
       "at \"Level_1\": its scale is 0"},
      {"an object at 1e30",
       [](nlohmann::json& l) {
         l["children"][0]["transform"]["position"] = {-5.0, 1e30, 0.0};
       },
       "its position lies beyond 1000 units of the origin", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json level = ShippedLevel1();
    c.breakIt(level);
    AssetsWith broken("LevelPrefab/Level_1.json", level.dump());
    ProgramResult v = RunTidepath("--validate --assets '" + broken.root + "'");
    EXPECT_EQ(v.exitCode, 1) << v.output.substr(0, 2000);
    EXPECT_NE(v.output.find("LevelPrefab/Level_1"), std::string::npos) << v.output.substr(0, 2000);
    EXPECT_NE(v.output.find(c.says), std::string::npos) << v.output.substr(0, 2000);
    if (!c.playFails) continue;
    ProgramResult r = RunTidepath("--headless --autoplay 1 --assets '" + broken.root + "'");
    EXPECT_NE(r.exitCode, 0) << r.output.substr(0, 2000);
  }
}

// Saves the disk refuses (a file made immutable, a folder gone read-only) end the run
// non-zero even when the level itself was completed.
int RefuseUserDataRenames(const char* from, const char* to) {
  if (std::string(to).ends_with("/UserData.xml")) return errno = EPERM, -1;
  return ::rename(from, to);
}

TEST(MessagesAndExits, AnAutoplayWhoseProgressCouldNotBeSavedExitsNonZero) {
  TempDir dir;
  const FileOps saved = CurrentFileOps();
  CliOptions options;
  options.headless = true;
  options.dataDir = dir.Path();
  // A first start makes the files; the saves of the level's end are refused.
  {
    Log::Sink quiet = Log::SetSink([](LogLevel, std::string_view) {});
    ASSERT_EQ(RunTidepath("--headless --frames 3 --data-dir '" + dir.Path() + "'").exitCode, 0);
    CurrentFileOps().rename = RefuseUserDataRenames;
    const int exitCode = Autoplay::RunFromCommandLine(options, 1);
    CurrentFileOps() = saved;
    Log::SetSink(std::move(quiet));
    EXPECT_NE(exitCode, 0) << "the level's progress was not saved";
  }
  // The same through the program, with the file made immutable where the file system allows.
  TempDir other;
  ASSERT_EQ(RunTidepath("--headless --frames 3 --data-dir '" + other.Path() + "'").exitCode, 0);
  if (std::system(("chattr +i '" + (other / "UserData.xml") + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "chattr +i is not possible here; the refused rename above stands for it";
  ProgramResult r = RunTidepath("--headless --autoplay 1 --data-dir '" + other.Path() + "'");
  (void)!std::system(("chattr -i '" + (other / "UserData.xml") + "'").c_str());
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("could not be saved"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tp::test
