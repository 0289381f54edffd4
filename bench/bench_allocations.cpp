// Heap allocations per frame in steady play, counted by the program's own operator new: the
// resting start screen and levels 1, 5 and 8 played by their demo solutions, in a real window
// with the GL renderer (events, step, draw, swap), frames after the first 60 of each. Drivers
// and SDL allocate with malloc and are not counted: the game's and engine's code is.
// TIDEPATH_ALLOC_TRACE=1 prints a stack trace for each counted allocation, TIDEPATH_ALLOC_LEVEL=N
// counts one case only (0: the start screen). Needs a display.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
#include "platform/sdl/SdlBackend.h"
#include "profile/UserProfile.h"
#include "support/CountingAllocator.h"

namespace {

constexpr int kWarmFrames = 60, kCountedFrames = 240;

struct Count {
  uint64_t allocations = 0, bytes = 0;
  int frames = 0, allocating = 0;  // counted frames, and those that allocated at all
  std::vector<uint64_t> perFrame;
  std::string problem;
};

// `level` 0 is the start screen at rest.
Count Measure(int level) {
  Count c;
  tp::UserProfile::ResetClassMembers();
  const std::string data = (std::filesystem::temp_directory_path() /
                            ("tidepath-bench-alloc-" + std::to_string(getpid()) + "-" + std::to_string(level)))
                               .string();
  {
    tp::Engine engine{std::make_shared<tp::AssetDatabase>()};
    tp::SdlBackendOptions o;
    o.dataDir = data;
    o.window.vsync = false;
    o.limitFrameRate = false;
    o.pauseOnFocusLoss = false;
    o.desktopServices = false;
    o.fixedStep = 1.0f / 60.0f;
    tp::SdlBackend b(engine, o);
    if (tp::Status s = b.Open(); !s) {
      c.problem = s.ErrorMessage();
      return c;
    }
    engine.Assets().SetRoot(tp::App::FindAssetsRoot());
    tp::RegisterAllTypes();
    if (auto scene = tp::Prefabs::Instantiate("Scenes/Main"); !scene) {
      c.problem = scene.ErrorMessage();
      return c;
    }
    b.restful = tp::FramePolicy::MenuAtRest;
    std::unique_ptr<tp::Autoplay> play;
    if (level > 0) {
      play = std::make_unique<tp::Autoplay>(engine, level);
      play->advanceProfile = true;
      for (int i = 0; i < 60 * 30 && !play->InPlay(); ++i) {
        if (!play->Observe()) break;
        b.Frame();
      }
      if (!play->InPlay()) {
        c.problem = "level " + std::to_string(level) + " did not start";
        return c;
      }
    }
    auto frame = [&](bool counted) {
      const uint64_t a0 = tp::counting::Allocations(), b0 = tp::counting::AllocatedBytes();
      b.Frame();
      if (play) play->Observe();
      if (!counted) return;
      const uint64_t n = tp::counting::Allocations() - a0;
      c.allocations += n;
      c.bytes += tp::counting::AllocatedBytes() - b0;
      c.perFrame.push_back(n);
      c.allocating += n > 0 ? 1 : 0;
      ++c.frames;
    };
    for (int i = 0; i < kWarmFrames; ++i) frame(false);
    const bool trace = std::getenv("TIDEPATH_ALLOC_TRACE") != nullptr;
    tp::counting::SetTrace(trace);
    for (int i = 0; i < kCountedFrames && (!play || play->InPlay()); ++i) frame(true);
    tp::counting::SetTrace(false);
    if (c.frames < kCountedFrames / 2) c.problem = "level " + std::to_string(level) + " ended while it was counted";
    engine.DestroyAllImmediate();
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return c;
}

}  // namespace

int main() {
  const int cases[] = {0, 1, 5, 8};
  auto name = [](int level) {
    return level == 0 ? std::string("start screen at rest") : "level " + std::to_string(level) + " in play";
  };
  if (std::string why = tp::SdlBackend::NoDisplayReason(); !why.empty()) {
    std::printf("skipped: %s (run under Xvfb: xvfb-run -a scripts/bench.sh)\n", why.c_str());
    for (int level : cases)
      std::fprintf(stderr, "SKIP\theap allocations per frame, %s\t-\t0\tskipped: no display\n", name(level).c_str());
    return 0;
  }
  tp::Log::SetSink([](tp::LogLevel, std::string_view) {});
  std::vector<tp::bench::Goal> goals;
  const char* only = std::getenv("TIDEPATH_ALLOC_LEVEL");  // one case: 0 the start screen, else a level
  for (int level : cases) {
    if (only && std::atoi(only) != level) continue;
    const Count c = Measure(level);
    if (!c.problem.empty()) {
      std::fprintf(stderr, "bench_allocations: %s\n", c.problem.c_str());
      return 1;
    }
    std::vector<uint64_t> sorted = c.perFrame;
    std::sort(sorted.begin(), sorted.end());
    const double median = static_cast<double>(sorted[sorted.size() / 2]);
    const double p90 = static_cast<double>(sorted[sorted.size() * 9 / 10]);
    std::printf("%s: %llu allocations, %llu bytes in %d of %d frames\n", name(level).c_str(),
                static_cast<unsigned long long>(c.allocations), static_cast<unsigned long long>(c.bytes), c.allocating,
                c.frames);
    // A per-frame allocation shows in every frame; a level's events (a star taken, the first
    // dive, the demo driver's log line) allocate in the frame they happen in. At rest there
    // are none: every frame must be clean.
    if (level == 0) {
      goals.push_back({"heap allocations in 240 frames, " + name(level), static_cast<double>(c.allocations), "0",
                       c.allocations == 0});
    } else {
      goals.push_back({"heap allocations per frame (median, p90), " + name(level), std::max(median, p90), "0",
                       median == 0 && p90 == 0});
      goals.push_back({"frames with an event that allocates, " + name(level) + " (for reference)",
                       static_cast<double>(c.allocating), "(info)", true});
    }
  }
  return tp::bench::PrintGoals(goals);
}
