#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tp {

// Mesa's software GL rasterises on threads of its own ("llvmpipe-0", "llvmpipe-1", ...),
// which sleep while the game thread prepares a frame and are all woken at once to draw it.
// With as few cores as threads, the kernel often wakes two of them onto the same core and
// leaves them sharing it for whole time slices while another core idles: a frame then takes
// half again as long. Keeping each to a core of its own, where there are that few, avoids it.

struct ThreadName {
  int id = 0;
  std::string name;
};

// The core each rasteriser thread keeps to, as (thread id, cpu): one core each, in the order of
// their numbers, when there are two to four of them and no more than the cores the process
// may use (at most four; with more the kernel has room). Otherwise none.
std::vector<std::pair<int, int>> PlanRasterThreads(const std::vector<ThreadName>& threads,
                                                   const std::vector<int>& cpus);

// Reads this process's threads and allowed cores and applies the plan (Linux; elsewhere none).
// Returns how many threads it placed.
int SpreadRasterThreads();

}  // namespace tp
