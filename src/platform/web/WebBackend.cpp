#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/sdl/GlApi.h"
#include "platform/device/Clock.h"
#include "platform/device/JsonPreferences.h"
#include "platform/sdl/DesktopAnalytics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/GlScreenCapture.h"
#include "platform/ui/UiEvents.h"
#include "platform/web/WebDevices.h"

namespace tp {

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr float kMaxFrameTime = 0.1f;  // a stalled tab is not a leap in game time
constexpr int kMouseFinger = 0;        // real touches are numbered from 1, as they arrive
}  // namespace

WebBackend::WebBackend(Engine& engine, std::string dataDir) : engine_(engine), dataDir_(std::move(dataDir)) {}

WebBackend::~WebBackend() {
  engine_.DestroyAllImmediate();
  engine_.Systems().collectInput = nullptr;
  Devices& d = engine_.GetDevices();
  UninstallDevice(d.files, files_.get());
  UninstallDevice(d.prefs, prefs_.get());
  UninstallDevice(d.clock, clock_.get());
  UninstallDevice(d.capture, capture_.get());
  UninstallDevice(d.audio, audio_.get());
  UninstallDevice(d.haptics, haptics_.get());
  UninstallDevice(d.share, share_.get());
  UninstallDevice(d.analytics, analytics_.get());
  renderer_.reset();
  if (context_) emscripten_webgl_destroy_context(context_);
}

Status WebBackend::Open() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_TRUE;
  attrs.antialias = EM_FALSE;             // the desktop's default framebuffer has no multisampling either
  attrs.preserveDrawingBuffer = EM_TRUE;  // page screenshots read the frame after it is shown
  context_ = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context_ <= 0) return Error{"this browser offers no WebGL 2"};
  emscripten_webgl_make_context_current(context_);
  renderer_ = std::make_unique<GlRenderer>();
  if (Status s = renderer_->Init(true); !s) return Error{"renderer: " + s.ErrorMessage()};

  files_ = std::make_unique<WebDataFolder>(dataDir_);
  prefs_ = std::make_unique<JsonPreferences>(*files_);
  clock_ = std::make_unique<SystemClock>();
  capture_ = std::make_unique<GlScreenCapture>(files_.get());
  audio_ = std::make_unique<WebAudio>();
  haptics_ = std::make_unique<WebHaptics>();
  share_ = std::make_unique<WebShareSheet>();
  analytics_ = std::make_unique<DesktopAnalytics>(*files_, *clock_);
  Devices& d = engine_.GetDevices();
  d.files = files_.get();
  d.prefs = prefs_.get();
  d.clock = clock_.get();
  d.capture = capture_.get();
  d.audio = audio_.get();
  d.haptics = haptics_.get();
  d.share = share_.get();
  d.analytics = analytics_.get();
  Log::Info("notifications: the browser build has none; reminders are not scheduled");

  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebBackend::OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebBackend::OnVisibility);

  UpdateSize();
  engine_.Systems().collectInput = [this](InputState& s) { Collect(s); };
  engine_.Systems().render.push_back([this] {
    renderer_->SetStick(std::nullopt);
    renderer_->Draw(engine_, width_, height_);
    capture_->AfterDraw();
  });
  return {};
}

void WebBackend::UpdateSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  double ratio = emscripten_get_device_pixel_ratio();
  if (w == cssWidth_ && h == cssHeight_ && ratio == ratio_) return;
  cssWidth_ = std::max(1.0, w);
  cssHeight_ = std::max(1.0, h);
  ratio_ = ratio > 0 ? ratio : 1;
  width_ = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio_)));
  height_ = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio_)));
  emscripten_set_canvas_element_size(kCanvas, width_, height_);
  engine_.GetDevices().screen = {width_, height_};
  if (capture_) capture_->SetScreenSize(width_, height_);
}

Vec2 WebBackend::ToPixels(double x, double y) const {
  // Page coordinates run down from the top; the game's screen space runs up from the bottom.
  return {static_cast<float>(x * ratio_), static_cast<float>((cssHeight_ - y) * ratio_)};
}

EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto* b = static_cast<WebBackend*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const int id = static_cast<int>(t.identifier) + 1;
    const Vec2 p = b->ToPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    Finger& f = b->fingers_[id];
    f.position = p;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      f = Finger{p};
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      f.moved = true;
    } else {
      f.up = true;
      f.canceled = type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    }
  }
  return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto* b = static_cast<WebBackend*>(self);
  const Vec2 p = b->ToPixels(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) {
    b->mouseDown_ = true;
    b->fingers_[kMouseFinger] = Finger{p};
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && b->mouseDown_) {
    Finger& f = b->fingers_[kMouseFinger];
    f.position = p;
    f.moved = true;
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && b->mouseDown_) {
    b->mouseDown_ = false;
    Finger& f = b->fingers_[kMouseFinger];
    f.position = p;
    f.up = true;
  } else {
    return EM_FALSE;
  }
  return EM_TRUE;
}

EM_BOOL WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto* b = static_cast<WebBackend*>(self);
  const std::string code = e->code;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  b->keys_[code] = down;
  if (!down) return EM_FALSE;
  if (code == "Escape") {
    b->back_ = true;
    return EM_TRUE;
  }
  if (UiEvents::Focused()) {
    if (code == "Backspace") {
      UiEvents::Backspace(1);
    } else if (code == "Enter" || code == "NumpadEnter") {
      UiEvents::Submit();
    } else if (!e->ctrlKey && !e->metaKey && !e->altKey && std::string(e->key).size() >= 1 &&
               std::string(e->key).size() <= 4 && static_cast<unsigned char>(e->key[0]) >= 0x20 &&
               std::string(e->key) != "Dead") {
      // One character (named keys such as "Shift" are longer words).
      std::string k = e->key;
      bool single = k.size() == 1 || (static_cast<unsigned char>(k[0]) & 0x80) != 0;
      if (single) UiEvents::TextInput(k);
    }
    return EM_TRUE;
  }
  return EM_FALSE;
}

EM_BOOL WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<WebBackend*>(self)->SetPaused(e->hidden != 0);
  return EM_FALSE;
}

void WebBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    // The fingers' ups will never arrive.
    for (auto& [id, f] : fingers_) f.up = f.canceled = true;
    mouseDown_ = false;
  }
  engine_.SetPaused(paused);
  if (paused) {
    if (prefs_) prefs_->Save();
    WebDataFolder::Sync();
  }
  lastMs_ = -1;
}

void WebBackend::Collect(InputState& state) {
  state.touches.clear();  // the state is the engine's, kept from frame to frame
  state.horizontal = state.vertical = 0;
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    if (!f.reported) {
      state.touches.push_back({it->first, f.position, TouchPhase::Began});
      f.reported = true;
      f.moved = false;
      ++it;
    } else if (f.up) {
      state.touches.push_back({it->first, f.position, f.canceled ? TouchPhase::Canceled : TouchPhase::Ended});
      it = fingers_.erase(it);
    } else {
      state.touches.push_back({it->first, f.position, f.moved ? TouchPhase::Moved : TouchPhase::Stationary});
      f.moved = false;
      ++it;
    }
  }
  auto held = [&](const char* a, const char* b) {
    auto ka = keys_.find(a), kb = keys_.find(b);
    return (ka != keys_.end() && ka->second) || (kb != keys_.end() && kb->second);
  };
  if (!UiEvents::Focused()) {
    state.horizontal = static_cast<float>(held("ArrowRight", "KeyD")) - static_cast<float>(held("ArrowLeft", "KeyA"));
    state.vertical = static_cast<float>(held("ArrowUp", "KeyW")) - static_cast<float>(held("ArrowDown", "KeyS"));
  }
}

void WebBackend::Frame(double nowMs) {
  if (paused_) return;
  const double start = emscripten_get_now();
  float dt = lastMs_ < 0 ? 1.0f / 60.0f : static_cast<float>((nowMs - lastMs_) / 1000.0);
  dt = std::clamp(dt, 0.0f, kMaxFrameTime);
  lastMs_ = nowMs;
  UpdateSize();
  if (back_) {
    back_ = false;
    if (onBack) onBack();
  }
  engine_.Step(dt);
  if (timeWithGpu_) {
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  }
  frameTimesMs_.push_back(emscripten_get_now() - start);
  if (frameTimesMs_.size() > 4096) frameTimesMs_.erase(frameTimesMs_.begin(), frameTimesMs_.begin() + 2048);
}

}  // namespace tp
