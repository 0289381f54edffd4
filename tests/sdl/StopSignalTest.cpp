// SIGTERM (a logout, a service manager, `kill`) closes the running program as its own end
// does: exit status 0, the data folder free for the next start.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "XvfbDisplay.h"
#include "support/ProgramRun.h"

// POSIX leaves it to the program to declare environ. It is read below to build the child's own
// environment.
extern char** environ;

namespace tp {
namespace {

struct Case {
  const char* name;
  bool window;
  int signal;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StopSignal : public ::testing::TestWithParam<Case> {};

// The program is started with posix_spawn, not through the helper used at the end, because the
// test needs its pid to signal it and to read its wait status.
TEST_P(StopSignal, EndsTheProgramCleanly) {
  const Case c = GetParam();
  test::XvfbDisplay xvfb;
  if (c.window) {
    if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(xvfb.Start()) << xvfb.Problem();
  }
  test::TempDir dir;
  std::vector<std::string> args = {TIDEPATH_BINARY, "--data-dir", dir.Path()};
  // Headless, far more frames than the test waits for: only the signal ends it in time.
  if (!c.window) args.insert(args.end(), {"--headless", "--frames", "100000000"});
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    // Drops the inherited display settings, so a windowed run sees just the private server added
    // below and not the desktop the tests run on.
    if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0)
      env.push_back(v);
  }
  if (c.window) env.push_back("DISPLAY=" + xvfb.Display());
  std::vector<char*> argv, envp;
  // These pointers lead into the strings of args and env, so both lists must be complete by now: a
  // later push_back could move the strings and leave the pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, TIDEPATH_BINARY, nullptr, nullptr, argv.data(), envp.data()), 0);

  // Running once the profile is written.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(dir / "UserData.xml") && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(dir / "UserData.xml")) << "the game did not start";
  // The file shows that start-up got as far as writing it. The extra half second lets the program
  // go on from there before the signal comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, c.signal);

  int status = 0;
  pid_t done = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // With WNOHANG, waitpid gives 0 while the child still runs and its pid once it has ended, so 0
  // after the loop means the deadline passed.
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // SIGKILL cannot be caught, so the blocking wait after it returns and reaps the child before the
  // test fails.
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "still running 20 s after the signal";
  }
  // A program that leaves SIGTERM or SIGINT to its default action is ended by the signal and fails
  // here. It has to catch the signal and exit by itself.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The folder is free: the next start on it runs.
  auto next = test::RunTidepath("--headless --frames 2 --data-dir '" + dir.Path() + "'");
  EXPECT_EQ(next.exitCode, 0) << next.output;
}

INSTANTIATE_TEST_SUITE_P(Runs, StopSignal,
                         ::testing::Values(Case{"WindowTerminated", true, SIGTERM},
                                           Case{"WindowInterrupted", true, SIGINT},
                                           Case{"HeadlessTerminated", false, SIGTERM},
                                           Case{"HeadlessInterrupted", false, SIGINT}),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tp
