// The software GL driver's rasteriser threads each keep to a core of their own when the game
// has only a few: two of them sharing one core while another idles made frames half again as
// long.
#include <gtest/gtest.h>

#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "platform/sdl/RasterThreads.h"
#include "platform/sdl/SdlWindow.h"

namespace tp {
namespace {

// Checks which core each rasteriser thread is given, first in the plan worked out from plain lists
// of threads and cores, then on the real threads of this process. The second test narrows its own
// thread to two cores, opens a hidden window under Xvfb and reads the driver threads' masks back
// from the system. The environment and the mask have to be set before the window opens, because
// the driver's threads start from them.
TEST(RasterThreads, EachKeepsToACoreOfItsOwnOnlyWhereCoresAreFew) {
  const std::vector<ThreadName> two = {{10, "tidepath"}, {12, "llvmpipe-1"}, {11, "llvmpipe-0"}, {13, "SDLAudioP2"}};
  struct Case {
    const char* what;
    std::vector<ThreadName> threads;
    std::vector<int> cpus;
    std::vector<std::pair<int, int>> plan;
  };
  const Case cases[] = {
      {"two on two cores, in the order of their numbers", two, {0, 1}, {{11, 0}, {12, 1}}},
      {"on the cores it may use", two, {3, 6}, {{11, 3}, {12, 6}}},
      {"a spare core stays free", two, {0, 1, 2}, {{11, 0}, {12, 1}}},
      {"more threads than cores", two, {5}, {}},
      {"more than four cores: the kernel has room", two, {0, 1, 2, 3, 4}, {}},
      {"a single rasteriser", {{1, "tidepath"}, {2, "llvmpipe-0"}}, {0, 1}, {}},
      {"names that only look alike", {{1, "llvmpipe-"}, {2, "llvmpipe-x"}, {3, "llvmpipe"}}, {0, 1}, {}},
      {"four on four",
       {{5, "llvmpipe-3"}, {4, "llvmpipe-2"}, {3, "llvmpipe-1"}, {2, "llvmpipe-0"}},
       {0, 1, 2, 3},
       {{2, 0}, {3, 1}, {4, 2}, {5, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanRasterThreads(c.threads, c.cpus), c.plan) << c.what;
}

// Each llvmpipe thread of this process and the cores it may run on.
std::vector<std::set<int>> RasterAffinities() {
  std::vector<std::set<int>> out;
  // Each entry is a directory named after a thread id, which is why the name can go through atoi
  // to sched_getaffinity below.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    // A thread can end while the directory is being walked; one whose name or mask can no longer
    // be read is passed over.
    if (!std::getline(comm, name) || name.rfind("llvmpipe-", 0) != 0) continue;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(std::atoi(entry.path().filename().c_str()), sizeof set, &set) != 0) continue;
    std::set<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cpus.insert(c);
    out.push_back(cpus);
  }
  return out;
}

TEST(RasterThreads, AWindowOnTwoCoresGivesItsTwoRasterisersOneEach) {
  if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  cpu_set_t before;
  CPU_ZERO(&before);
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  std::vector<int> mine;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &before)) mine.push_back(c);
  if (mine.size() < 2) GTEST_SKIP() << "one core only";
  test::XvfbDisplay xvfb;
  ASSERT_EQ(xvfb.StartForThisProcess(), "");
  setenv("LP_NUM_THREADS", "2", 1);
  // This thread on two cores: the driver's threads start from its mask.
  cpu_set_t two;
  CPU_ZERO(&two);
  CPU_SET(mine[0], &two);
  CPU_SET(mine[1], &two);
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  std::vector<std::set<int>> got;
  {
    SdlWindow window;
    SdlWindowOptions o;
    o.hidden = true;
    const Status s = window.Open(o);
    // Read inside the block, while the window is still open, and kept for the checks after it is
    // gone.
    got = RasterAffinities();
    EXPECT_TRUE(s) << s.ErrorMessage();
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Put back before the skip and the asserts below, which return from the test early; otherwise
  // this thread would stay on two cores for whatever runs next.
  sched_setaffinity(0, sizeof before, &before);
  unsetenv("LP_NUM_THREADS");
  if (got.empty()) GTEST_SKIP() << "the GL driver is not the software rasteriser";
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].size(), 1u);
  EXPECT_EQ(got[1].size(), 1u);
  // One core each is not enough, as both could hold the same one: {0} and {0} join to {0}, while
  // {0} and {1} join to the two cores expected.
  std::set<int> both = got[0];
  both.insert(got[1].begin(), got[1].end());
  EXPECT_EQ(both, (std::set<int>{mine[0], mine[1]}));
}

}  // namespace
}  // namespace tp
