// scripts/play.sh builds the game program and nothing else before the window opens; the tests
// and benchmarks are the test command's to build.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace tp::test {
namespace {

// A stand-in program on PATH that writes its arguments, one call a line, to `log`.
void FakeProgram(const std::string& dir, const std::string& name, const std::string& body) {
  const std::string path = dir + "/" + name;
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(PlayScript, BuildsOnlyTheGameProgram) {
  TempDir dir;
  const std::string log = dir / "cmake.log";
  FakeProgram(dir.Path(), "cmake", "echo \"$*\" >> '" + log + "'");
  // Every package counts as installed, so the setup step installs nothing.
  FakeProgram(dir.Path(), "dpkg-query", "printf 'install ok installed'");
  const std::string root = std::string(TIDEPATH_TEST_ASSETS) + "/..";
  const std::string command = "cd '" + root + "' && env -u DISPLAY -u WAYLAND_DISPLAY PATH='" + dir.Path() +
                              ":/usr/bin:/bin' bash scripts/play.sh > '" + dir.Path() + "/out.txt' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_NE(status, 0) << "without a display the script says so and stops";
  std::vector<std::string> builds;
  for (const std::string& call : Lines(log))
    if (call.rfind("--build", 0) == 0) builds.push_back(call);
  ASSERT_EQ(builds.size(), 1u) << "cmake was called " << Lines(log).size() << " times";
  EXPECT_NE(builds[0].find("--preset default"), std::string::npos) << builds[0];
  const size_t target = builds[0].find("--target ");
  ASSERT_NE(target, std::string::npos) << "everything is built: " << builds[0];
  EXPECT_EQ(builds[0].substr(target), "--target tidepath") << builds[0];
  const std::vector<std::string> out = Lines(dir / "out.txt");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front(), "No display found, so the window cannot open.");
}

}  // namespace
}  // namespace tp::test
