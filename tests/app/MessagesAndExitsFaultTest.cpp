// What the program says and how it exits when an option or the content is wrong: an
// unusable data folder stops headless runs as it stops the window, --assets is used or
// refused, numbers are decimal with short messages, the validator checks the data templates.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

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

}  // namespace
}  // namespace tp::test
