// Start-up to the first presented frame: the game (window, renderer, devices, the start
// scene, one frame drawn and shown) beside an empty SDL2 + GL window cleared and shown,
// measured by the same program. Needs a display (run under Xvfb); skips without one.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>

#include "BenchReport.h"
#include "app/App.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBackend.h"

namespace {

void BM_EmptyWindow(benchmark::State& state) {
  for (auto _ : state) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* w = SDL_CreateWindow("empty", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!ctx) {
      state.SkipWithError(SDL_GetError());
      SDL_Quit();
      break;
    }
    SDL_GL_SetSwapInterval(0);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClearColor(0.1f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    glFinish();
    state.PauseTiming();
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_Quit();
    state.ResumeTiming();
  }
}

void BM_GameStartup(benchmark::State& state) {
  const std::string dataDir = (std::filesystem::temp_directory_path() / "tidepath-bench-startup").string();
  for (auto _ : state) {
    {
      tp::Engine engine;
      tp::SdlBackendOptions o;
      o.window.width = 1280;
      o.window.height = 720;
      o.window.vsync = false;
      o.limitFrameRate = false;
      o.pauseOnFocusLoss = false;
      o.desktopServices = false;
      o.dataDir = dataDir;
      // The same order as the game: the scene is read while the window opens.
      tp::App::PreloadStartScene(engine, tp::App::FindAssetsRoot());
      tp::SdlBackend backend(engine, o);
      if (tp::Status s = backend.Open(); !s) {
        state.SkipWithError(s.ErrorMessage().c_str());
        break;
      }
      engine.Assets().SetRoot(tp::App::FindAssetsRoot());
      tp::RegisterAllTypes();
      if (tp::Status s = tp::App::LoadStartScene(engine); !s) {
        state.SkipWithError(s.ErrorMessage().c_str());
        break;
      }
      backend.Frame();
      glFinish();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

BENCHMARK(BM_EmptyWindow)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStartup)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::string why = tp::SdlBackend::NoDisplayReason(); !why.empty()) {
    std::printf("skipped: %s (run under Xvfb: xvfb-run -a scripts/bench.sh)\n", why.c_str());
    std::fprintf(stderr, "SKIP\tstart-up to first frame / empty SDL2 + GL window\t-\t<= 1.5x\tSKIPPED (no display)\n");
    return 0;
  }
  tp::Log::SetSink([](tp::LogLevel, std::string_view) {});
  return tp::bench::Run(argc, argv, [](const tp::bench::MedianCollector& m) {
    double r = m.Median("BM_GameStartup") / m.Median("BM_EmptyWindow");
    return std::vector<tp::bench::Goal>{
        {"start-up to first presented frame / empty SDL2 + GL window", r, "<= 1.5x", r <= 1.5},
        {"empty window to first frame, ms (for reference)", m.Median("BM_EmptyWindow"), "(info)", true},
    };
  }, /*repetitions=*/9);  // a start takes a tenth of a second and the host's load moves it
}
