#pragma once
// The browser backend: a WebGL 2 canvas drawn by the GL renderer's ES path, touch, mouse and
// keyboard from the page, the page's lifecycle, and the browser's device services.
#include <emscripten/html5.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"
#include "platform/core/InputState.h"
#include "platform/input/TouchStick.h"

namespace tp {

class GlRenderer;
class InputField;
class GlScreenCapture;
class WebDataFolder;
class JsonPreferences;
class SystemClock;
class WebAudio;
class WebHaptics;
class WebShareSheet;
class DesktopAnalytics;

class WebBackend {
 public:
  // `dataDir`: the folder the page mounted on IndexedDB (loaded by the time OpenDevices runs).
  WebBackend(Engine& engine, std::string dataDir);
  ~WebBackend();
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // WebGL, the renderer, input and the page's size: all but what lives in the data folder.
  Status Open();
  // The device services (saves, preferences, sound, ...), once the page has loaded the data
  // folder from IndexedDB; until then nothing may read or write it.
  void OpenDevices();
  // One animation frame: sizes, engine step (which draws). The browser presents it.
  void Frame(double nowMs);

  GlRenderer& Renderer() { return *renderer_; }
  // Escape: true when something handled it.
  std::function<bool()> onBack;
  // Milliseconds of work per frame (input, step, draw).
  const std::vector<double>& FrameTimesMs() const { return frameTimesMs_; }
  // Page hidden or closing: pause through the engine (the game saves), then write storage.
  void SetPaused(bool paused);
  // The page's "turn your phone upright" cover shows (a phone held sideways): the game pauses
  // as if hidden until it goes, and stays paused while the page is hidden.
  void SetCovered(bool covered);
  // Frame times that include the GPU's work: each frame waits for its last pixel (budgets;
  // normal play lets the browser run the GPU alongside). The record of frame times starts over.
  void SetTimeWithGpu(bool on) {
    timeWithGpu_ = on;
    frameTimesMs_.clear();
  }
  // Returns once the GPU has drawn everything sent so far (reads one pixel back).
  static void WaitForGpu();
  // Joystick mode's on-screen stick, driven by touches and the mouse (off unless enabled).
  TouchStick& Stick() { return stick_; }

 private:
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
  void UpdateSize();
  Vec2 ToPixels(double cssX, double cssY) const;
  void Collect(InputState& state);
  // The page's hidden text box that brings up a phone's keyboard: open while a field edits.
  void TapEnded(Vec2 p);
  void OpenKeyboard(InputField* field);
  void CloseKeyboard();
  void FollowFocus();
  static bool KeyboardHasFocus();

  struct Finger {
    Vec2 position{0, 0};
    bool reported = false, moved = false, up = false, canceled = false;
  };
  Engine& engine_;
  std::string dataDir_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<WebDataFolder> files_;
  std::unique_ptr<JsonPreferences> prefs_;
  std::unique_ptr<SystemClock> clock_;
  std::unique_ptr<GlScreenCapture> capture_;
  std::unique_ptr<WebAudio> audio_;
  std::unique_ptr<WebHaptics> haptics_;
  std::unique_ptr<WebShareSheet> share_;
  std::unique_ptr<DesktopAnalytics> analytics_;
  std::map<int, Finger> fingers_;
  std::map<std::string, bool> keys_;
  TouchStick stick_;
  bool keyboardOpen_ = false;
  std::string keyboardText_;  // the field's text as last handed to the text box
  bool mouseDown_ = false;
  bool back_ = false;
  bool paused_ = false;
  bool hidden_ = false, covered_ = false;
  bool timeWithGpu_ = false;
  int width_ = 1, height_ = 1;  // drawable pixels
  double cssWidth_ = 1, cssHeight_ = 1, ratio_ = 1;
  double lastMs_ = -1;
  std::vector<double> frameTimesMs_;
};

}  // namespace tp
