#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/FramePolicy.h"
#include "app/Registration.h"
#include "app/StopSignal.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DataFolderLock.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/UiEvents.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "ui/ScreenContainer.h"
#include "ui/StoreScreen.h"
#ifdef TIDEPATH_HAS_SDL
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#endif

namespace tp {

namespace {
// Close enough to the program's start: set while static objects are made, before main.
const auto kProgramStart = std::chrono::steady_clock::now();

// Developer shortcut: a screen the player reaches by buttons, opened directly for a look.
[[maybe_unused]] void OpenScreen(const std::string& name) {
  ScreenContainer* sc = ScreenContainer::Instance();
  if (!sc) return;
  if (name == "settings") {
    sc->ManageSettingScreen(true);
  } else if (name == "map" || name == "sea-done") {
    if (SceneObject* s = (name == "map" ? sc->LevelMapScreen : sc->SeaDoneScreen).Get()) s->SetActive(true);
  } else if (name == "level-failed" || name == "level-complete") {
    if (SceneObject* s = sc->StartScreen.Get()) s->SetActive(false);
    if (SceneObject* s = (name == "level-failed" ? sc->LevelFailedScreen : sc->LevelCompleteScreen).Get())
      s->SetActive(true);
  } else {
    sc->ManageStoreScreen(true);
    SceneObject* s = sc->StoreScreen.Get();
    StoreScreen* store = s ? s->GetComponent<StoreScreen>() : nullptr;
    if (!store) return;
    if (name == "store-animations") store->OnTabChangeButtonPressed(StoreScreen::Animation);
    if (name == "store-characters") store->OnTabChangeButtonPressed(StoreScreen::Character);
    if (name == "store-powers") store->OnTabChangeButtonPressed(StoreScreen::Power);
  }
}
}  // namespace

int App::ExitForProgress(int exitCode) {
  UserProfile* profile = UserProfile::Instance();
  const std::string problem = profile ? profile->ProgressProblem() : std::string();
  if (problem.empty()) return exitCode;
  std::fprintf(stderr, "tidepath: this run's progress was not all saved: %s\n", problem.c_str());
  return exitCode == 0 ? 1 : exitCode;
}

bool App::Prepare(Engine& engine) {
  std::string problem;
  std::string root = AssetsRootFor(options_, &problem);
  if (root.empty()) {
    std::fprintf(stderr, "tidepath: %s\n", problem.c_str());
    return false;
  }
  engine.Assets().SetRoot(root);
  RegisterAllTypes();
  StoreScreen::DeveloperCoins = options_.developerCoins;
  if (options_.mode == "path") GamePlay::ModeOverride = PlayMode::Path;
  if (options_.mode == "joystick") GamePlay::ModeOverride = PlayMode::JoyStick;
  if (options_.mode == "joystick-inwater") GamePlay::ModeOverride = PlayMode::JoyStickInWater;
  if (Status s = LoadStartScene(engine, options_.demo); !s) {
    std::fprintf(stderr, "tidepath: %s\n", s.ErrorMessage().c_str());
    return false;
  }
  return true;
}

std::string App::FormatPercentiles(std::vector<double> ms) {
  if (ms.empty()) return "frame time: no frames";
  std::sort(ms.begin(), ms.end());
  auto at = [&](double p) {
    // Nearest rank: the smallest value with at least p of the samples at or below it.
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(ms.size())));
    return ms[std::clamp<size_t>(rank, 1, ms.size()) - 1];
  };
  char line[160];
  std::snprintf(line, sizeof line, "frame time over %zu frames: p50 %.2f ms, p90 %.2f ms, p99 %.2f ms", ms.size(),
                at(0.50), at(0.90), at(0.99));
  return line;
}

#ifdef TIDEPATH_HAS_SDL
void App::DeliverTextEdits(const TextEdits& e) {
  if (e.backspaces > 0) UiEvents::Backspace(e.backspaces);
  if (!e.text.empty()) UiEvents::TextInput(e.text);
  if (e.submit) UiEvents::Submit();
}
#endif

int App::RunHeadless() {
  std::shared_ptr<DataFolderLock> folder;
  if (!TakeDataFolder(options_.dataDir, folder)) return kDataFolderExit;
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessOptions ho;
  ho.dataDir = options_.dataDir;
  HeadlessPlatform platform(engine, ho);
  if (!Prepare(engine)) return 1;
  StopSignal::Catch();
  for (int i = 0, n = std::max(1, options_.frames); i < n && !StopSignal::Requested(); ++i) platform.Step();
  const int exitCode = ExitForProgress(0);
  engine.DestroyAllImmediate();
  return exitCode;
}

int App::RunWindowed() {
#ifdef TIDEPATH_HAS_SDL
  // The folder's problems first: with or without a display, they are what the player must fix.
  if (std::string why = options_.dataDir.empty() ? SdlBackend::PerUserFolderProblem() : ""; !why.empty()) {
    std::fprintf(stderr, "tidepath: %s\n", why.c_str());
    return kDataFolderExit;
  }
  if (std::string why = SdlBackend::NoDisplayReason(); !why.empty()) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 3;
  }
  std::string dataDir = options_.dataDir;
  if (dataDir.empty()) {
    Result<std::string> pref = SdlBackend::PerUserDataFolder();
    if (!pref) {
      std::fprintf(stderr, "tidepath: %s\n", pref.ErrorMessage().c_str());
      return kDataFolderExit;
    }
    dataDir = pref.Value();
  }
  // Before the window opens: a second game on the same folder says so and touches nothing.
  std::shared_ptr<DataFolderLock> folder;
  if (!TakeDataFolder(dataDir, folder)) return kDataFolderExit;
  const bool bench = options_.benchFrames > 0;
  const bool scripted = bench || options_.frames > 0 || !options_.screenshot.empty();
  Engine engine{std::make_shared<AssetDatabase>()};
  SdlBackendOptions bo;
  bo.window.gles = options_.gles;
  bo.window.width = options_.width > 0 ? options_.width : (bench ? 1280 : 540);
  bo.window.height = options_.height > 0 ? options_.height : (bench ? 720 : 960);
  bo.window.vsync = !scripted;    // timing the work, not the display
  bo.limitFrameRate = !scripted;  // fixed-step runs need not wait for the clock
  bo.pauseOnFocusLoss = !scripted;
  // Scripted runs advance a fixed 1/60 s per frame so their screenshots repeat exactly.
  if (scripted && !bench) bo.fixedStep = 1.0f / 60.0f;
  bo.dataDir = dataDir;
  bo.joystickStick = options_.mode == "joystick" || options_.mode == "joystick-inwater";
  if (bench) bo.frameTimeWindow = static_cast<size_t>(options_.benchFrames) + 10;
  // The scene file and its pictures are read while the window opens.
  if (!options_.demo) {
    std::string problem;
    PreloadStartScene(engine, AssetsRootFor(options_, &problem));
  }
  SdlBackend backend(engine, bo);
  if (Status s = backend.Open(); !s) {
    std::fprintf(stderr, "%s\n", s.ErrorMessage().c_str());
    return 3;
  }
  if (!Prepare(engine)) return 1;
  // Typed text goes to the focused field; Escape is the phone's back button. Without the
  // game's scene there is nothing to go back to, so it closes the demo.
  const bool gameScene = !options_.demo && engine.Assets().Resolve("Scenes/Main", {".json"}).has_value();
  backend.onText = &App::DeliverTextEdits;
  // Menus rest at a lower frame rate while nobody touches them (interactive runs only).
  if (gameScene) backend.restful = FramePolicy::MenuAtRest;
  backend.onBack = [gameScene] {
    bool editing = UiEvents::Focused() != nullptr;
    if (editing || gameScene) UiEvents::Back();
    return editing || gameScene;
  };

  int frames = options_.frames;
  if (!options_.screenshot.empty() && frames <= 0) frames = 1;
  bool wrote = false, tried = false, opened = options_.openScreen.empty();
  backend.beforePresent = [&] {
    if (bench && engine.FrameCount() == 1) {
      std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - kProgramStart;
      std::printf("first frame after start: %.1f ms\n", since.count());
    }
    // After the first frame, once every screen has started.
    if (!opened) OpenScreen(options_.openScreen);
    opened = true;
    if (options_.screenshot.empty() || static_cast<int>(engine.FrameCount()) < frames || tried) return;
    tried = true;
    wrote = backend.SaveFramePng(options_.screenshot);
  };
  if (bench) {
    const int warmup = 10;  // shader compiles and first uploads are not steady state
    backend.Run(warmup + options_.benchFrames);
    std::vector<double> times(backend.FrameTimesMs());
    if (static_cast<int>(times.size()) > warmup) times.erase(times.begin(), times.begin() + warmup);
    std::printf("%s\n", FormatPercentiles(times).c_str());
    const GlRenderer::Stats& st = backend.Renderer().LastStats();
    std::printf(
        "last frame drew: %d cameras, %d meshes, %d skinned, %d particle effects, %d lines, %d images, %d texts\n",
        st.cameras, st.meshes, st.skinned, st.particles, st.lines, st.images, st.texts);
  } else {
    backend.Run(frames);
  }
  int exitCode = 0;
  if (!options_.screenshot.empty()) {
    if (!wrote) {
      std::fprintf(stderr, "tidepath: could not write the screenshot %s\n", options_.screenshot.c_str());
      exitCode = 1;
    }
  }
  if (backend.Renderer().GlErrorCount() > 0) {
    std::fprintf(stderr, "tidepath: %d GL error(s), first: %s\n", backend.Renderer().GlErrorCount(),
                 backend.Renderer().FirstGlError().c_str());
  }
  exitCode = ExitForProgress(exitCode);
  engine.DestroyAllImmediate();
  return exitCode;
#else
  std::fprintf(stderr, "tidepath: this build has no window support; run `tidepath --headless ...`\n");
  return 3;
#endif
}

}  // namespace tp
