// Start-up as a player meets it: a fresh game process (every desktop service on: audio,
// haptics, notifications, sharing, analytics) from launch to its first presented frame,
// beside a fresh process that opens a minimal empty window (SDL2's video subsystem only, the
// same GL attributes and size) and presents one clear. Both print a line once the frame is shown; the time to that line
// is measured, the exit after it is not. Needs a display (run under Xvfb); skips without one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "platform/sdl/SdlBackend.h"

extern char** environ;

namespace {

std::string g_dataDir;

// Runs `argv` and returns the seconds until it writes a line on stdout, or a negative value
// when it exits or stays silent for 20 s. Waits for it to end either way.
double TimeToFirstLine(const std::vector<std::string>& argv, std::string& problem) {
  int out[2];
  if (pipe(out) != 0) {
    problem = "pipe failed";
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    problem = "cannot start " + argv[0];
    return -1;
  }
  double seconds = -1;
  pollfd p{out[0], POLLIN, 0};
  if (poll(&p, 1, 20000) == 1) {
    char c = 0;
    if (read(out[0], &c, 1) == 1)
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (seconds < 0) {
    problem = argv[0] + " showed no frame";
    kill(pid, SIGKILL);
  }
  // Drain so the child never blocks on a full pipe, then reap it.
  char buf[256];
  while (read(out[0], buf, sizeof buf) > 0) {
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv) {
  for (auto _ : state) {
    std::string problem;
    const double s = TimeToFirstLine(argv, problem);
    if (s < 0) {
      state.SkipWithError(problem.c_str());
      break;
    }
    state.SetIterationTime(s);
  }
}

void BM_EmptyWindow(benchmark::State& state) { Measure(state, {TIDEPATH_BENCH_EMPTY_WINDOW}); }

// As a player starts it (no scripted options but the data folder, so the window, vsync and
// services are the normal ones), stopped by the backend once the first frame is shown.
void BM_GameStartup(benchmark::State& state) { Measure(state, {TIDEPATH_BENCH_GAME, "--data-dir", g_dataDir}); }

BENCHMARK(BM_EmptyWindow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStartup)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::string why = tp::SdlBackend::NoDisplayReason(); !why.empty()) {
    std::printf("skipped: %s (run under Xvfb: xvfb-run -a scripts/bench.sh)\n", why.c_str());
    std::fprintf(stderr,
                 "SKIP\tfresh process to first frame / minimal empty window\t-\t<= 1.4x\tSKIPPED (no display)\n");
    return 0;
  }
  g_dataDir =
      (std::filesystem::temp_directory_path() / ("tidepath-bench-startup-" + std::to_string(getpid()))).string();
  // The game quits right after its first frame is presented and says so on stdout.
  setenv("TIDEPATH_QUIT_AFTER_FIRST_FRAME", "1", 1);
  // One start of each first: the profile is created and the disk and shader caches are warm,
  // as on any start after the first.
  std::string problem;
  if (TimeToFirstLine({TIDEPATH_BENCH_GAME, "--data-dir", g_dataDir}, problem) < 0 ||
      TimeToFirstLine({TIDEPATH_BENCH_EMPTY_WINDOW}, problem) < 0) {
    std::fprintf(stderr, "bench_startup: %s\n", problem.c_str());
    return 1;
  }
  const int status = tp::bench::Run(
      argc, argv,
      [](const tp::bench::MedianCollector& m) {
        double r = m.Median("BM_GameStartup") / m.Median("BM_EmptyWindow");
        return std::vector<tp::bench::Goal>{
            {"fresh process to first frame, all services / minimal empty window", r, "<= 1.4x", r <= 1.4},
            {"game process to first frame, ms (for reference)", m.Median("BM_GameStartup"), "(info)", true},
            {"empty window process to first frame, ms (for reference)", m.Median("BM_EmptyWindow"), "(info)", true},
        };
      },
      /*repetitions=*/9);  // a start takes a tenth of a second and the host's load moves it
  std::error_code ec;
  std::filesystem::remove_all(g_dataDir, ec);
  return status;
}
