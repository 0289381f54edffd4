#include "platform/sdl/RasterThreads.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#ifdef __linux__
#include <sched.h>

#include <filesystem>
#include <fstream>
#endif

namespace tp {

std::vector<std::pair<int, int>> PlanRasterThreads(const std::vector<ThreadName>& threads,
                                                   const std::vector<int>& cpus) {
  constexpr std::string_view kPrefix = "llvmpipe-";
  std::vector<std::pair<int, int>> raster;  // (its number, thread id)
  for (const ThreadName& t : threads) {
    if (t.name.size() <= kPrefix.size() || t.name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const std::string number = t.name.substr(kPrefix.size());
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    raster.emplace_back(std::atoi(number.c_str()), t.id);
  }
  std::vector<std::pair<int, int>> plan;
  if (raster.size() < 2 || raster.size() > cpus.size() || cpus.size() > 4) return plan;
  std::sort(raster.begin(), raster.end());
  for (size_t i = 0; i < raster.size(); ++i) plan.emplace_back(raster[i].second, cpus[i]);
  return plan;
}

int SpreadRasterThreads() {
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  if (cpus.size() > 4) return 0;  // no need to look
  std::vector<ThreadName> threads;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(entry.path() / "comm");
    ThreadName t;
    if (!std::getline(comm, t.name)) continue;
    t.id = std::atoi(entry.path().filename().c_str());
    threads.push_back(std::move(t));
  }
  int placed = 0;
  for (const auto& [thread, cpu] : PlanRasterThreads(threads, cpus)) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(static_cast<pid_t>(thread), sizeof one, &one) == 0) ++placed;
  }
  return placed;
#else
  return 0;
#endif
}

}  // namespace tp
