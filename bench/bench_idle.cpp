// What the game costs while nobody plays. The resting start screen, level-complete screen and
// store as a player leaves them (frame limiter on, the game's frame policy, 540x960): the whole
// process's CPU (every thread, the GL driver's rasteriser threads included, from
// /proc/self/stat) over 10 s after 4 s, and the main thread's alone; then level 8 in play
// for the main thread's share beside it, and the frames a hidden window shows. Each round
// opens a fresh window and scene for each screen, so load on the host falls on every side.
// TIDEPATH_BENCH_ROUNDS=N changes the number of rounds (5). Needs a display (run under Xvfb).
#include <SDL2/SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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
#include "platform/core/SceneObject.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/UserProfile.h"
#include "ui/ScreenContainer.h"

namespace {

constexpr int kLevel = 8;
constexpr double kRestSettleS = 4.0, kRestMeasureS = 10.0;
constexpr double kLevelSettleS = 0.5, kLevelMeasureS = 2.0, kHiddenS = 1.0;

double ThreadCpuS() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
// Every thread of the process: user and system time from /proc/self/stat.
double ProcessCpuS() {
  std::ifstream f("/proc/self/stat");
  std::string line;
  std::getline(f, line);
  // Fields after the command name (which may hold spaces) in parentheses.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return NAN;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
double WallS() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Slice {
  double process = 0;  // CPU seconds of every thread per wall second
  double main = 0;     // the main thread's
  double fps = 0;      // frames presented per wall second
};

template <typename F>
Slice Measure(tp::SdlBackend& b, double seconds, F each) {
  const double cpu0 = ThreadCpuS(), proc0 = ProcessCpuS(), wall0 = WallS();
  const uint64_t frames0 = b.FramesPresented();
  while (WallS() - wall0 < seconds) {
    each();
    b.Frame();
  }
  const double wall = WallS() - wall0;
  return {(ProcessCpuS() - proc0) / wall, (ThreadCpuS() - cpu0) / wall,
          static_cast<double>(b.FramesPresented() - frames0) / wall};
}

enum class Screen { Start, LevelComplete, Store, Level };
const char* Name(Screen s) {
  switch (s) {
    case Screen::Start:
      return "start screen";
    case Screen::LevelComplete:
      return "level-complete screen";
    case Screen::Store:
      return "store";
    case Screen::Level:
      return "level 8 in play";
  }
  return "";
}

struct Run {
  Slice slice;
  uint64_t hiddenFrames = 0;
  std::string problem;
};

// One fresh window and scene; `screen` shown as a player leaves it.
Run RunScreen(Screen screen) {
  Run r;
  tp::UserProfile::ResetClassMembers();
  const std::string data =
      (std::filesystem::temp_directory_path() / ("tidepath-bench-idle-" + std::to_string(getpid()))).string();
  {
    tp::Engine engine{std::make_shared<tp::AssetDatabase>()};
    tp::SdlBackendOptions o;  // a player's: vsync, frame limiter, the game's frame policy
    o.dataDir = data;
    o.desktopServices = false;   // the same on every side; audio is not drawn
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
    b.Frame();  // every screen has started
    auto nothing = [] {};
    tp::ScreenContainer* sc = tp::ScreenContainer::Instance();
    if (screen == Screen::LevelComplete || screen == Screen::Store) {
      if (!sc) {
        r.problem = "no screen container in the main scene";
        return r;
      }
      if (screen == Screen::Store) {
        sc->ManageStoreScreen(true);
      } else {
        if (tp::SceneObject* s = sc->StartScreen.Get()) s->SetActive(false);
        if (tp::SceneObject* s = sc->LevelCompleteScreen.Get()) s->SetActive(true);
      }
    }
    if (screen != Screen::Level) {
      Measure(b, kRestSettleS, nothing);
      r.slice = Measure(b, kRestMeasureS, nothing);
    } else {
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
        Measure(b, kLevelSettleS, observe);
        r.slice = Measure(b, kLevelMeasureS, observe);
        if (!play.InPlay()) r.problem = "the level ended while it was timed";
      }
      SDL_HideWindow(b.Window().Handle());
      const uint64_t before = b.FramesPresented();
      Measure(b, kHiddenS, [&] { play.Observe(); });
      r.hiddenFrames = b.FramesPresented() - before;
    }
    engine.DestroyAllImmediate();
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return r;
}

struct Spread {
  std::vector<double> v;
  double Median() const {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? NAN : s[s.size() / 2];
  }
  double Min() const { return v.empty() ? NAN : *std::min_element(v.begin(), v.end()); }
  double Max() const { return v.empty() ? NAN : *std::max_element(v.begin(), v.end()); }
};

}  // namespace

int main() {
  const Screen resting[] = {Screen::Start, Screen::LevelComplete, Screen::Store};
  auto restGoal = [](Screen s) { return std::string("resting ") + Name(s) + ", whole process, % of one core"; };
  const char* kShareGoal = "start screen / level in play, main-thread CPU (median of rounds)";
  const char* kHiddenGoal = "frames presented while the window is hidden";
  if (std::string why = tp::SdlBackend::NoDisplayReason(); !why.empty()) {
    std::printf("skipped: %s (run under Xvfb: xvfb-run -a scripts/bench.sh)\n", why.c_str());
    for (Screen s : resting) std::fprintf(stderr, "SKIP\t%s\t-\t<= 3\tskipped: no display\n", restGoal(s).c_str());
    std::fprintf(stderr, "SKIP\t%s\t-\t<= 0.25\tskipped: no display\n", kShareGoal);
    std::fprintf(stderr, "SKIP\t%s\t-\t0\tskipped: no display\n", kHiddenGoal);
    return 0;
  }
  tp::Log::SetSink([](tp::LogLevel, std::string_view) {});
  const char* roundsEnv = std::getenv("TIDEPATH_BENCH_ROUNDS");
  const int rounds = roundsEnv ? std::max(1, std::atoi(roundsEnv)) : 5;
  Spread process[3], main[3], fps[3], levelMain, levelFps, ratios;
  uint64_t hidden = 0;
  for (int i = 0; i < rounds; ++i) {
    std::printf("round %d:", i + 1);
    double startMain = NAN;
    for (int k = 0; k < 3; ++k) {
      const Run r = RunScreen(resting[k]);
      if (!r.problem.empty()) {
        std::fprintf(stderr, "bench_idle: %s\n", r.problem.c_str());
        return 1;
      }
      process[k].v.push_back(r.slice.process * 100);
      main[k].v.push_back(r.slice.main * 100);
      fps[k].v.push_back(r.slice.fps);
      if (k == 0) startMain = r.slice.main;
      std::printf(" %s %.2f%% (main %.2f%%) at %.1f fps;", Name(resting[k]), r.slice.process * 100, r.slice.main * 100,
                  r.slice.fps);
    }
    const Run level = RunScreen(Screen::Level);
    if (!level.problem.empty()) {
      std::fprintf(stderr, "bench_idle: %s\n", level.problem.c_str());
      return 1;
    }
    levelMain.v.push_back(level.slice.main * 100);
    levelFps.v.push_back(level.slice.fps);
    ratios.v.push_back(startMain / level.slice.main);
    hidden += level.hiddenFrames;
    std::printf(" level main %.1f%% at %.1f fps, hidden %llu frames\n", level.slice.main * 100, level.slice.fps,
                static_cast<unsigned long long>(level.hiddenFrames));
    std::fflush(stdout);
  }
  std::vector<tp::bench::Goal> goals;
  for (int k = 0; k < 3; ++k) {
    std::printf("%s, whole process %% of a core: min %.2f median %.2f max %.2f; main thread median %.2f\n",
                Name(resting[k]), process[k].Min(), process[k].Median(), process[k].Max(), main[k].Median());
    goals.push_back({restGoal(resting[k]), process[k].Median(), "<= 3", process[k].Median() <= 3.0});
  }
  for (int k = 0; k < 3; ++k)
    goals.push_back({std::string("resting ") + Name(resting[k]) + ", main thread, % (for reference)", main[k].Median(),
                     "(info)", true});
  goals.push_back({kShareGoal, ratios.Median(), "<= 0.25", ratios.Median() <= 0.25});
  goals.push_back({kHiddenGoal, static_cast<double>(hidden), "0", hidden == 0});
  goals.push_back({"resting start screen frames per second (for reference)", fps[0].Median(), "(info)", true});
  goals.push_back({"level in play main-thread CPU, % of a core (for reference)", levelMain.Median(), "(info)", true});
  goals.push_back({"level in play frames per second (for reference)", levelFps.Median(), "(info)", true});
  return tp::bench::PrintGoals(goals);
}
