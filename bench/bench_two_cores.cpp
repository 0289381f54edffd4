// Level 8 in play at 1280x720 on two cores, as a phone-class machine would run it: fresh game
// processes pinned to cores 0 and 1 with the GL driver's rasteriser on two threads
// (LP_NUM_THREADS=2, like `LP_NUM_THREADS=2 taskset -c 0,1`), each printing the frame-time
// percentiles of 600 frames of the level in play (`--autoplay 8 --bench-frames 600`: events,
// step, draw, swap; no vsync or limiter). Five runs; the medians are the goals. Needs a display.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BenchReport.h"
#include "platform/sdl/SdlBackend.h"

namespace {

constexpr int kRuns = 5;

struct Percentiles {
  double p50 = NAN, p90 = NAN, p99 = NAN;
};

// Runs the game pinned to cores 0 and 1 and reads its percentile line.
Percentiles RunPinned(const std::string& dataDir, std::string& problem) {
  int out[2];
  if (pipe(out) != 0) {
    problem = "pipe failed";
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    CPU_SET(1, &set);
    sched_setaffinity(0, sizeof set, &set);
    setenv("LP_NUM_THREADS", "2", 1);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
    execl(TIDEPATH_BENCH_GAME, TIDEPATH_BENCH_GAME, "--autoplay", "8", "--bench-frames", "600", "--size", "1280x720",
          "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Percentiles p;
  const size_t at = text.find("frame time over");
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at, "frame time over %*d frames: p50 %lf ms, p90 %lf ms, p99 %lf ms", &p.p50, &p.p90,
                  &p.p99) != 3)
    problem = "the game printed no frame times";
  return p;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? NAN : v[v.size() / 2];
}

}  // namespace

int main() {
  const char* kP99 = "level 8, 1280x720, two cores: frame time p99, ms (median of runs)";
  const char* kP50 = "level 8, 1280x720, two cores: frame time p50, ms (median of runs)";
  if (std::string why = tp::SdlBackend::NoDisplayReason(); !why.empty()) {
    std::printf("skipped: %s (run under Xvfb: xvfb-run -a scripts/bench.sh)\n", why.c_str());
    std::fprintf(stderr, "SKIP\t%s\t-\t<= 16.7\tskipped: no display\n", kP99);
    std::fprintf(stderr, "SKIP\t%s\t-\t<= 10\tskipped: no display\n", kP50);
    return 0;
  }
  std::vector<double> p50, p99;
  for (int i = 0; i < kRuns; ++i) {
    const std::string data = (std::filesystem::temp_directory_path() /
                              ("tidepath-bench-two-cores-" + std::to_string(getpid()) + "-" + std::to_string(i)))
                                 .string();
    std::string problem;
    const Percentiles p = RunPinned(data, problem);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    if (!problem.empty()) {
      std::fprintf(stderr, "bench_two_cores: %s\n", problem.c_str());
      return 1;
    }
    std::printf("run %d: p50 %.2f ms, p90 %.2f ms, p99 %.2f ms\n", i + 1, p.p50, p.p90, p.p99);
    std::fflush(stdout);
    p50.push_back(p.p50);
    p99.push_back(p.p99);
  }
  const double m50 = Median(p50), m99 = Median(p99);
  std::printf("p50 %.2f-%.2f ms, p99 %.2f-%.2f ms over runs\n", *std::min_element(p50.begin(), p50.end()),
              *std::max_element(p50.begin(), p50.end()), *std::min_element(p99.begin(), p99.end()),
              *std::max_element(p99.begin(), p99.end()));
  return tp::bench::PrintGoals({
      {kP99, m99, "<= 16.7", m99 <= 16.7},
      {kP50, m50, "<= 10", m50 <= 10},
  });
}
