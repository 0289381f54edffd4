#pragma once
// The desktop backend: SDL2 window, OpenGL renderer, real input, screen capture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"

namespace tp {

class GlRenderer;
class GlScreenCapture;
class DataFolderLock;
class DiskDataFolder;
class JsonPreferences;
class SystemClock;
class DesktopDevices;

struct SdlBackendOptions {
  SdlWindowOptions window;
  std::string dataDir;         // persistent data folder; empty: SDL_GetPrefPath
  bool joystickStick = false;  // draw and read the on-screen stick (joystick modes)
  int targetFps = 60;
  bool limitFrameRate = true;     // sleep out the rest of a frame when vsync does not
  bool pauseOnFocusLoss = true;   // interactive play; scripted runs keep going
  bool desktopServices = true;    // audio, haptics, notifications, sharing, analytics
  float fixedStep = 0;            // > 0: every frame advances this much (repeatable screenshots)
  size_t frameTimeWindow = 3600;  // frame times kept: the most recent, a minute at 60 fps
  // While `restful` says so and nothing was touched or pressed for `restAfterInputS`, frames
  // come at this rate (with the frame limiter on) and draw only what changed, with the waves
  // calmed to half speed so they still move smoothly. Input wakes the next frame at once.
  int restFps = 6;
  float restAfterInputS = 1.0f;
  // After this long at rest the scenery's own motion (idle animations, spinning props,
  // particles) eases to a standstill over calmEaseS, so resting frames redraw only the sea,
  // and the waves slow from half speed to a quarter. While all else stands still frames come
  // at calmFps: each still moves the waves no further than a resting frame did before.
  // Input brings full pace and rate back at once. A negative calmAfterS keeps it moving.
  float calmAfterS = 2.0f;
  float calmEaseS = 1.5f;
  int calmFps = 3;
};

// Runs the engine in a window: measures frame time, collects input, draws each frame
// (the engine's render step) and shows it.
class SdlBackend {
 public:
  SdlBackend(Engine& engine, SdlBackendOptions options);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Why no window can be opened here, as one line for the user; empty when a display is
  // there to try.
  static std::string NoDisplayReason();
  // Why the per-user data folder cannot be used, as one line; empty when it can. SDL builds
  // it from XDG_DATA_HOME, else HOME, as they stand: an empty or relative one would put the
  // saves at the file system's root or wherever the game was started.
  static std::string PerUserFolderProblem();
  // The per-user data folder (SDL's preference path, created), once PerUserFolderProblem
  // has nothing to say.
  static Result<std::string> PerUserDataFolder();

  // Starts SDL, opens the window and the renderer, installs the devices. The scene is
  // destroyed when the backend goes, while its devices and GL context still exist.
  Status Open();
  // One frame: events, engine step (which draws), present. False once the program should close.
  bool Frame();
  // Frames until closed, or `frames` frames when positive.
  void Run(int frames = 0);

  // The frame just drawn, rows from the top (call between Frame's draw and present, or
  // from a render hook; after Frame it reads the last presented frame when the driver keeps it).
  bool SaveFramePng(const std::string& path);
  // Called after each step, before the frame is shown (screenshots of the exact frame).
  std::function<void()> beforePresent;
  // Escape / back: return true when something handled it; otherwise the window closes.
  std::function<bool()> onBack;
  // Text typed this frame for the focused field.
  std::function<void(const TextEdits&)> onText;
  // True while the screen shown needs no full frame rate (a menu): see restFps.
  std::function<bool()> restful;

  Engine& GetEngine() { return engine_; }
  GlRenderer& Renderer() { return *renderer_; }
  SdlWindow& Window() { return window_; }
  SdlInput& GetInput() { return input_; }
  const std::string& DataDir() const { return dataDir_; }
  // Milliseconds of work per frame (events, step, draw, swap), without limiter sleeps, for
  // the last `frameTimeWindow` frames, oldest first.
  std::vector<double> FrameTimesMs() const;
  void RequestClose() { closing_ = true; }
  // Frames drawn and shown; a hidden or minimised window steps the game but shows none.
  uint64_t FramesPresented() const { return framesPresented_; }
  bool Visible() const { return !minimized_ && !hidden_; }
  // The last frame waited out the slower rate (a restful menu, or nothing shown).
  bool Rested() const { return rested_; }
  // The last frame's scenery stood still, nothing but the waves changed, and it waited out
  // calmFps.
  bool Calm() const { return calm_; }

 private:
  static int EventFilter(void* self, SDL_Event* event);
  void HandleEvent(const SDL_Event& e);
  void TakeKeyboardFocus();
  void SetPaused(bool paused);
  void UpdateSizes();
  void RecordFrameTime(double ms);
  // A menu nobody touched for restAfterInputS: frames come at restFps and draw only what changed.
  bool RestingNow() const;
  // The scenery's pace for this frame (Engine::SceneryPace): 1, easing to 0 at rest.
  float CalmPace();
  uint64_t restSince_ = 0;  // performance counter when the current rest began; 0: not resting
  void FindPartPresent();
  void StartControllers();  // once the first frame is shown
  bool controllersStarted_ = false;
  void Present();                // swaps, or shows the parts a resting frame drew
  void* partDisplay_ = nullptr;  // X11 display when parts of the back buffer can be shown
  unsigned long partDrawable_ = 0;

  Engine& engine_;
  SdlBackendOptions options_;
  SdlWindow window_;
  SdlInput input_;
  std::unique_ptr<GlRenderer> renderer_;
  std::shared_ptr<DataFolderLock> lock_;  // outlives every file it guards
  std::unique_ptr<DiskDataFolder> files_;
  std::unique_ptr<JsonPreferences> prefs_;
  std::unique_ptr<SystemClock> clock_;
  std::unique_ptr<GlScreenCapture> capture_;
  std::unique_ptr<DesktopDevices> desktop_;
  std::string dataDir_;
  bool sdlStarted_ = false;
  bool closing_ = false;
  bool paused_ = false;
  bool minimized_ = false;
  bool firstPresented_ = false;
  bool hidden_ = false;
  bool rested_ = false, calm_ = false;
  uint64_t framesPresented_ = 0;
  uint64_t lastInputAt_ = 0;  // performance counter at the last input event
  uint64_t lastCounter_ = 0;
  std::vector<double> frameTimesMs_;  // a ring once full; frameTimesNext_ is the oldest
  size_t frameTimesNext_ = 0;
  size_t renderHook_ = 0;
};

}  // namespace tp
