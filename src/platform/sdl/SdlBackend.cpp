#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/device/Clock.h"
#include "platform/device/DataFolderLock.h"
#include "platform/device/DiskDataFolder.h"
#include "platform/device/JsonPreferences.h"
#include "platform/sdl/DesktopDevices.h"
#include "platform/sdl/SdlPartPresent.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlScreenCapture.h"
#include "platform/ui/UiEvents.h"

namespace tp {

namespace {
constexpr float kMaxFrameTime = 0.1f;  // a stall (window drag, debugger) is not a leap in game time

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

SdlBackend::SdlBackend(Engine& engine, SdlBackendOptions options) : engine_(engine), options_(std::move(options)) {}

SdlBackend::~SdlBackend() {
  // Components may still call devices (and quitting schedules reminders) as they go.
  if (sdlStarted_) engine_.DestroyAllImmediate();
  if (renderHook_ > 0 && renderHook_ <= engine_.Systems().render.size())
    engine_.Systems().render[renderHook_ - 1] = [] {};
  if (sdlStarted_) {
    SDL_SetEventFilter(nullptr, nullptr);
    engine_.Systems().collectInput = nullptr;
    Devices& d = engine_.GetDevices();
    if (desktop_) desktop_->Uninstall(d);
    if (d.capture == capture_.get()) d.capture = nullptr;
    if (d.prefs == prefs_.get()) d.prefs = nullptr;
    if (d.files == files_.get()) d.files = nullptr;
    if (d.clock == clock_.get()) d.clock = nullptr;
  }
  desktop_.reset();  // audio and controllers close while SDL still runs
  input_.CloseController();
  renderer_.reset();  // GL objects go before their context
  window_.Close();
  if (sdlStarted_) SDL_Quit();
}

std::string SdlBackend::NoDisplayReason() {
  // An explicit SDL driver (offscreen, kmsdrm, ...) is the user's call; let SDL try it.
  if (EnvSet("SDL_VIDEODRIVER")) return {};
  if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return {};
  return "tidepath: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
         "run without a window with `tidepath --headless ...`, or under `xvfb-run -a tidepath ...`";
}

std::string SdlBackend::PerUserFolderProblem() {
  const char* from = std::getenv("XDG_DATA_HOME") ? "XDG_DATA_HOME" : std::getenv("HOME") ? "HOME" : nullptr;
  const std::string hint = "; pass --data-dir DIR";
  if (!from) return "no per-user data folder (neither XDG_DATA_HOME nor HOME is set)" + hint;
  const std::string base = std::getenv(from);
  if (base.empty()) return std::string("no per-user data folder (") + from + " is empty)" + hint;
  if (base.front() != '/')
    return std::string("no per-user data folder (") + from + " is not an absolute path: " + base + ")" + hint;
  return {};
}

Result<std::string> SdlBackend::PerUserDataFolder() {
  if (std::string why = PerUserFolderProblem(); !why.empty()) return Error{why};
  char* pref = SDL_GetPrefPath("Tidepath", "tidepath");
  if (!pref) return Error{std::string("no per-user data folder (") + SDL_GetError() + "); pass --data-dir DIR"};
  std::string folder = pref;
  SDL_free(pref);
  return folder;
}

Status SdlBackend::Open() {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is not a touch screen here
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // With only an X display, go straight to it: a failed Wayland probe prints its own noise.
  if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("WAYLAND_DISPLAY") && EnvSet("DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Error{std::string("tidepath: cannot start the display (") + SDL_GetError() +
                 "); run without a window with `tidepath --headless ...`"};
  sdlStarted_ = true;
  // Controllers start with the display: started after the first frame instead, SDL at times
  // could not open the display again in the same process once it had been closed.
  StartControllers();
  // SDL falls back to drawing off screen when no display answers; a player would then see
  // nothing, so unless that driver was asked for, it counts as no display.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !EnvSet("SDL_VIDEODRIVER"))
    return Error{
        "tidepath: no display answered (DISPLAY=" + std::string(EnvSet("DISPLAY") ? std::getenv("DISPLAY") : "") +
        "); run without a window with `tidepath --headless ...`, or under `xvfb-run -a tidepath ...`"};
  if (Status s = window_.Open(options_.window); !s) return Error{"tidepath: " + s.ErrorMessage()};
  SDL_DisableScreenSaver();  // keep the screen awake while playing

  renderer_ = std::make_unique<GlRenderer>();
  if (Status s = renderer_->Init(window_.IsGles()); !s) return Error{"tidepath: renderer: " + s.ErrorMessage()};
  FindPartPresent();
  renderer_->SetPresentParts(partDisplay_ != nullptr);

  dataDir_ = options_.dataDir;
  if (dataDir_.empty()) {
    Result<std::string> pref = PerUserDataFolder();
    if (!pref) return Error{"tidepath: " + pref.ErrorMessage()};
    dataDir_ = pref.Value();
  }
  // One game per data folder, taken before any file in it is touched.
  auto lock = DataFolderLock::Acquire(dataDir_);
  if (!lock) return Error{"tidepath: " + lock.ErrorMessage()};
  lock_ = std::move(lock.Value());

  files_ = std::make_unique<DiskDataFolder>(dataDir_);
  prefs_ = std::make_unique<JsonPreferences>(*files_);
  clock_ = std::make_unique<SystemClock>();
  capture_ = std::make_unique<GlScreenCapture>(files_.get());
  Devices& d = engine_.GetDevices();
  d.files = files_.get();
  d.prefs = prefs_.get();
  d.clock = clock_.get();
  d.capture = capture_.get();
  if (options_.desktopServices) {
    desktop_ = std::make_unique<DesktopDevices>(*files_, *clock_);
    desktop_->Open();
    desktop_->Install(d);
  }

  input_.Stick().SetEnabled(options_.joystickStick);
  input_.Stick().blockedAt = [](Vec2 p) { return UiEvents::Raycast(p) != nullptr; };
  UpdateSizes();
  engine_.Systems().collectInput = [this](InputState& s) { input_.Collect(s); };
  engine_.Systems().render.push_back([this] {
    if (!Visible()) return;  // nobody would see it
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    renderer_->SetStick(input_.Stick().Enabled() ? std::optional(input_.Stick().State()) : std::nullopt);
    renderer_->SetResting(RestingNow(), 0.25f + 0.25f * engine_.SceneryPace());
    renderer_->Draw(engine_, w, h);
    capture_->AfterDraw();
  });
  renderHook_ = engine_.Systems().render.size();
  // Mobile lifecycle events must be answered before the event returns, hence the filter.
  SDL_SetEventFilter(&SdlBackend::EventFilter, this);
  frameTimesMs_.reserve(options_.frameTimeWindow);  // the ring never grows during play
  lastCounter_ = SDL_GetPerformanceCounter();
  hidden_ = (SDL_GetWindowFlags(window_.Handle()) & SDL_WINDOW_HIDDEN) != 0;
  return {};
}

int SdlBackend::EventFilter(void* self, SDL_Event* e) {
  auto* b = static_cast<SdlBackend*>(self);
  switch (e->type) {
    case SDL_APP_WILLENTERBACKGROUND:
      b->SetPaused(true);
      return 0;
    case SDL_APP_DIDENTERFOREGROUND:
      b->SetPaused(false);
      return 0;
    case SDL_APP_TERMINATING:
      b->SetPaused(true);
      b->closing_ = true;
      return 0;
    default:
      return 1;
  }
}

void SdlBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine_.SetPaused(paused);
}

void SdlBackend::UpdateSizes() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window_.WindowSize(ww, wh);
  window_.DrawableSize(dw, dh);
  input_.SetSizes(ww, wh, dw, dh);
  engine_.GetDevices().screen = {std::max(1, dw), std::max(1, dh)};
  if (capture_) capture_->SetScreenSize(dw, dh);
}

void SdlBackend::TakeKeyboardFocus() {
  SDL_Window* w = window_.Handle();
  if (!w || SDL_GetKeyboardFocus() == w || (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN)) return;
  SDL_RaiseWindow(w);
  // Without a window manager raising gives no focus: set it directly as well.
  SDL_SetWindowInputFocus(w);
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        UpdateSizes();
        if (renderer_) renderer_->ForgetRestingPicture();
        break;
      case SDL_WINDOWEVENT_HIDDEN:
        hidden_ = true;
        break;
      case SDL_WINDOWEVENT_SHOWN:
        hidden_ = false;
        if (renderer_) renderer_->ForgetRestingPicture();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        if (renderer_) renderer_->ForgetRestingPicture();
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        minimized_ = true;
        if (options_.pauseOnFocusLoss) SetPaused(true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        minimized_ = false;
        if (renderer_) renderer_->ForgetRestingPicture();
        if (options_.pauseOnFocusLoss) SetPaused(false);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (options_.pauseOnFocusLoss) SetPaused(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (options_.pauseOnFocusLoss && !minimized_) SetPaused(false);
        break;
      case SDL_WINDOWEVENT_CLOSE:
        closing_ = true;
        break;
      default:
        break;
    }
  }
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
      lastInputAt_ = SDL_GetPerformanceCounter();
      break;
    default:
      break;
  }
  input_.HandleEvent(e);
}

bool SdlBackend::Frame() {
  uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t start = SDL_GetPerformanceCounter();
  float dt = std::clamp(static_cast<float>(static_cast<double>(start - lastCounter_) / static_cast<double>(freq)), 0.0f,
                        kMaxFrameTime);
  lastCounter_ = start;
  if (options_.fixedStep > 0) dt = options_.fixedStep;

  // Text input (and any on-screen keyboard) only while a field has the focus.
  const bool typing = UiEvents::Focused() != nullptr;
  if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (typing) {
      SDL_StartTextInput();
      // Typed text only reaches the window with the keyboard focus: a tap on a field asks
      // for it, so the player never types into another window or nowhere.
      TakeKeyboardFocus();
    } else {
      SDL_StopTextInput();
    }
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (input_.QuitRequested()) closing_ = true;
  if (input_.TakeBackPressed() && !(onBack && onBack())) closing_ = true;
  if (closing_) return false;
  TextEdits edits = input_.TakeTextEdits();
  if (onText && !edits.Empty()) onText(edits);

  if (paused_) {
    // Paused: nothing advances; wait for the window to come back without burning a core.
    SDL_WaitEventTimeout(nullptr, 100);
    lastCounter_ = SDL_GetPerformanceCounter();
    return !closing_;
  }

  if (desktop_) desktop_->Poll();
  engine_.SetSceneryPace(CalmPace());
  engine_.Step(dt);
  if (beforePresent) beforePresent();
  const bool shown = Visible();
  if (shown) {
    Present();
    ++framesPresented_;
  }
  if (shown && !firstPresented_) {
    firstPresented_ = true;
    // Start-up timing (bench_startup): say when the first frame is on screen, then close.
    if (EnvSet("TIDEPATH_QUIT_AFTER_FIRST_FRAME")) {
      glFinish();
      std::printf("first frame presented\n");
      std::fflush(stdout);
      closing_ = true;
    }
  }

  uint64_t end = SDL_GetPerformanceCounter();
  double workMs = static_cast<double>(end - start) * 1000.0 / static_cast<double>(freq);
  RecordFrameTime(workMs);
  rested_ = calm_ = false;
  if (options_.limitFrameRate && options_.targetFps > 0) {
    // A menu nobody touches rests; a hidden window shows nothing, so it rests too.
    const bool resting = !shown || RestingNow();
    rested_ = resting;
    // Only the waves still move: they are drawn less often. Anything else that changes on
    // its own (a message, a counter) keeps the resting rate while it does.
    calm_ = resting && shown && engine_.SceneryPace() == 0 && renderer_->RestedOnlyWaves() && options_.calmFps > 0 &&
            options_.calmFps < options_.restFps;
    // Vsync may be off or ignored (virtual displays): sleep out the rest of the frame.
    double budgetMs = 1000.0 / (calm_ ? options_.calmFps : resting ? options_.restFps : options_.targetFps);
    if (workMs + 1.0 < budgetMs) {
      // Resting, input ends the wait at once (the event stays queued for the next frame).
      if (resting)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(budgetMs - workMs));
      else
        SDL_Delay(static_cast<Uint32>(budgetMs - workMs));
    }
  }
  return !closing_;
}

void SdlBackend::FindPartPresent() {
  partDisplay_ = EnvSet("TIDEPATH_NO_PART_PRESENT") ? nullptr : FindPartPresenter(window_.Handle(), partDrawable_);
}

void SdlBackend::Present() {
  const std::vector<GlRenderer::ScreenPart>& parts = renderer_->RestingParts();
  if (partDisplay_ && !parts.empty()) {
    for (const GlRenderer::ScreenPart& p : parts) PresentPart(partDisplay_, partDrawable_, p.x, p.y, p.width, p.height);
    return;
  }
  window_.Swap();
}

void SdlBackend::StartControllers() {
  if (controllersStarted_) return;
  controllersStarted_ = true;
  // Optional: without them the game plays by touch, mouse and keyboard.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) (void)SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlBackend::RestingNow() const {
  if (!options_.limitFrameRate || options_.targetFps <= 0) return false;
  if (options_.restFps <= 0 || options_.restFps >= options_.targetFps || !restful) return false;
  const double sinceInputS = static_cast<double>(SDL_GetPerformanceCounter() - lastInputAt_) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
  return sinceInputS >= options_.restAfterInputS && restful();
}

float SdlBackend::CalmPace() {
  if (!Visible() || !RestingNow()) {
    restSince_ = 0;
    return 1;
  }
  const uint64_t now = SDL_GetPerformanceCounter();
  if (restSince_ == 0) restSince_ = now;
  if (options_.calmAfterS < 0) return 1;
  const double t =
      static_cast<double>(now - restSince_) / static_cast<double>(SDL_GetPerformanceFrequency()) - options_.calmAfterS;
  if (t <= 0) return 1;
  if (t >= options_.calmEaseS) return 0;
  // Slowing down as a swing settles: no jolt at either end.
  return static_cast<float>(0.5 * (1 + std::cos(t / options_.calmEaseS * 3.14159265358979)));
}

void SdlBackend::RecordFrameTime(double ms) {
  if (options_.frameTimeWindow == 0) return;
  if (frameTimesMs_.size() < options_.frameTimeWindow) {
    frameTimesMs_.push_back(ms);
    return;
  }
  frameTimesMs_[frameTimesNext_] = ms;
  frameTimesNext_ = (frameTimesNext_ + 1) % frameTimesMs_.size();
}

std::vector<double> SdlBackend::FrameTimesMs() const {
  std::vector<double> out(frameTimesMs_.begin() + static_cast<std::ptrdiff_t>(frameTimesNext_), frameTimesMs_.end());
  out.insert(out.end(), frameTimesMs_.begin(), frameTimesMs_.begin() + static_cast<std::ptrdiff_t>(frameTimesNext_));
  return out;
}

void SdlBackend::Run(int frames) {
  for (int i = 0; frames <= 0 || i < frames; ++i)
    if (!Frame()) break;
}

bool SdlBackend::SaveFramePng(const std::string& path) {
  if (!capture_) return false;
  return GlScreenCapture::WritePngFile(capture_->ReadFrame(), path);
}

}  // namespace tp
