// What the game costs while nobody plays: the start screen's main-thread CPU beside a level in
// play, both as a player runs them (frame limiter on, the game's frame policy), and the frames
// a hidden window shows. Rounds of start screen, level, hidden window, each round a fresh
// window and scene, so load on the host falls on both sides. Needs a display (run under Xvfb).
#include <SDL2/SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "BenchReport.h"
#include "app/App.h"
#include "app/Autoplay.h"
#include "app/FramePolicy.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/UserProfile.h"

namespace {

constexpr int kLevel = 8;
constexpr double kSettleS = 0.5, kMeasureS = 2.0, kHiddenS = 1.0;
constexpr int kRounds = 5;

double ThreadCpuS() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double WallS() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Slice {
  double cpuShare = 0;  // main-thread CPU seconds per wall second
  double fps = 0;       // frames presented per wall second
};

struct Round {
  Slice start, level;
  uint64_t hiddenFrames = 0;
  std::string problem;
};

// Runs frames for `seconds` of wall time; `each` runs before each frame.
template <typename F>
Slice Measure(tp::SdlBackend& b, double seconds, F each) {
  const double cpu0 = ThreadCpuS(), wall0 = WallS();
  const uint64_t frames0 = b.FramesPresented();
  while (WallS() - wall0 < seconds) {
    each();
    b.Frame();
  }
  const double wall = WallS() - wall0;
  return {(ThreadCpuS() - cpu0) / wall, static_cast<double>(b.FramesPresented() - frames0) / wall};
}

Round RunRound() {
  Round r;
  tp::UserProfile::ResetClassMembers();
  const std::string data =
      (std::filesystem::temp_directory_path() / ("tidepath-bench-idle-" + std::to_string(getpid()))).string();
  {
    tp::Engine engine{std::make_shared<tp::AssetDatabase>()};
    tp::SdlBackendOptions o;  // a player's: vsync, frame limiter, the game's frame policy
    o.dataDir = data;
    o.desktopServices = false;   // the same on both sides; audio is not drawn
    o.pauseOnFocusLoss = false;  // the hidden window is the case measured, not a pause
    tp::SdlBackend b(engine, o);
    if (tp::Status s = b.Open(); !s) {
      r.problem = s.ErrorMessage();
      return r;
    }
    engine.Assets().SetRoot(tp::App::FindAssetsRoot());
    tp::RegisterAllTypes();
    if (auto scene = tp::Prefabs::Instantiate("Scenes/Main"); !scene) {
      r.problem = scene.ErrorMessage();
      return r;
    }
    b.restful = tp::FramePolicy::MenuAtRest;
    auto nothing = [] {};
    // Past the frame policy's second after input (the window's opening moves the pointer).
    Measure(b, kSettleS + 1.0, nothing);
    r.start = Measure(b, kMeasureS, nothing);

    tp::Autoplay play(engine, kLevel);
    play.advanceProfile = true;
    for (double t0 = WallS(); !play.InPlay() && WallS() - t0 < 30;) {
      if (!play.Observe()) break;
      b.Frame();
    }
    if (!play.InPlay()) {
      r.problem = "level " + std::to_string(kLevel) + " did not start";
    } else {
      auto observe = [&] { play.Observe(); };
      Measure(b, kSettleS, observe);
      r.level = Measure(b, kMeasureS, observe);
      if (!play.InPlay()) r.problem = "the level ended while it was timed";
    }
    SDL_HideWindow(b.Window().Handle());
    const uint64_t before = b.FramesPresented();
    Measure(b, kHiddenS, [&] { play.Observe(); });
    r.hiddenFrames = b.FramesPresented() - before;
    engine.DestroyAllImmediate();
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? NAN : v[v.size() / 2];
}

}  // namespace

int main() {
  const char* kShareGoal = "start screen / level in play, main-thread CPU (median of rounds)";
  const char* kHiddenGoal = "frames presented while the window is hidden";
  if (std::string why = tp::SdlBackend::NoDisplayReason(); !why.empty()) {
    std::printf("skipped: %s (run under Xvfb: xvfb-run -a scripts/bench.sh)\n", why.c_str());
    std::fprintf(stderr, "SKIP\t%s\t-\t<= 0.25\tskipped: no display\n", kShareGoal);
    std::fprintf(stderr, "SKIP\t%s\t-\t0\tskipped: no display\n", kHiddenGoal);
    return 0;
  }
  tp::Log::SetSink([](tp::LogLevel, std::string_view) {});
  std::vector<double> ratios, startCpu, levelCpu, startFps, levelFps;
  uint64_t hidden = 0;
  for (int i = 0; i < kRounds; ++i) {
    Round r = RunRound();
    if (!r.problem.empty()) {
      std::fprintf(stderr, "bench_idle: %s\n", r.problem.c_str());
      return 1;
    }
    std::printf("round %d: start screen %.1f%% of a core at %.1f fps, level %.1f%% at %.1f fps, hidden %llu frames\n",
                i + 1, r.start.cpuShare * 100, r.start.fps, r.level.cpuShare * 100, r.level.fps,
                static_cast<unsigned long long>(r.hiddenFrames));
    ratios.push_back(r.start.cpuShare / r.level.cpuShare);
    startCpu.push_back(r.start.cpuShare * 100);
    levelCpu.push_back(r.level.cpuShare * 100);
    startFps.push_back(r.start.fps);
    levelFps.push_back(r.level.fps);
    hidden += r.hiddenFrames;
  }
  const double ratio = Median(ratios);
  std::printf("ratio over rounds: %.3f to %.3f\n", *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
  return tp::bench::PrintGoals({
      {kShareGoal, ratio, "<= 0.25", ratio <= 0.25},
      {kHiddenGoal, static_cast<double>(hidden), "0", hidden == 0},
      {"start screen main-thread CPU, % of a core (for reference)", Median(startCpu), "(info)", true},
      {"level in play main-thread CPU, % of a core (for reference)", Median(levelCpu), "(info)", true},
      {"start screen frames per second (for reference)", Median(startFps), "(info)", true},
      {"level in play frames per second (for reference)", Median(levelFps), "(info)", true},
  });
}
