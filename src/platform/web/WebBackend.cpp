#include "platform/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/gl/GlApi.h"
#include "platform/device/Clock.h"
#include "platform/device/JsonPreferences.h"
#include "platform/sdl/DesktopAnalytics.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlScreenCapture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiWorld.h"
#include "platform/web/WebDevices.h"

// The text box over the editing field. A phone shows its keyboard only for a focused page
// element, and only when it is focused inside a touch's or click's own handler. The box
// holds the field's text, so the keyboard's suggestions and its backspace see it; each
// change is sent to the game as backspaces and text (a composition once it is committed).
// It is invisible but focusable, its text 16 px so a phone does not zoom in on it. Its blur
// (the keyboard's "done", a tap outside the canvas) ends the editing; opened again while
// focused (the keyboard put away), it blurs first so the keyboard comes back.
// clang-format off
EM_JS(void, tp_install_text_box, (), {
    var box = document.createElement("input");
    box.id = "tidepath-text";
    box.type = "text";
    box.autocomplete = "off";
    box.spellcheck = false;
    box.setAttribute("autocapitalize", "words");
    box.setAttribute("autocorrect", "off");
    box.setAttribute("enterkeyhint", "done");
    box.setAttribute("aria-label", "Name");
    box.style.cssText = "position:absolute;left:0;top:0;width:1px;height:1px;margin:0;padding:0;border:0;" +
      "opacity:0;background:transparent;color:transparent;caret-color:transparent;font-size:16px;" +
      "pointer-events:none;";
    document.body.appendChild(box);
    var k = {box: box, last: "", composing: false, closing: false};
    function send() {
      var was = Array.from(k.last), now = Array.from(box.value), i = 0;
      while (i < was.length && i < now.length && was[i] === now[i]) i++;
      if (was.length === i && now.length === i) return;
      k.last = box.value;
      ccall("tp_text_edit", null, ["number", "string"], [was.length - i, now.slice(i).join("")]);
    }
    box.addEventListener("compositionstart", function() { k.composing = true; });
    box.addEventListener("compositionend", function() { k.composing = false; send(); });
    box.addEventListener("input", function(e) { if (!e.isComposing && !k.composing) send(); });
    box.addEventListener("blur", function() { if (!k.closing && document.hasFocus()) ccall("tp_text_submit", null, [], []); });
    k.blur = function() { k.closing = true; box.blur(); k.closing = false; };
    k.open = function(x, y, w, h, text) {
      var r = Module.canvas.getBoundingClientRect();
      box.style.left = (r.left + x) + "px";
      box.style.top = (r.top + y) + "px";
      box.style.width = Math.max(1, w) + "px";
      box.style.height = Math.max(1, h) + "px";
      k.composing = false;
      box.value = k.last = text;
      if (document.activeElement === box) k.blur();
      box.focus({preventScroll: true});
    };
    k.sync = function(text) { if (!k.composing && text !== k.last) box.value = k.last = text; };
    Module.tidepathTextBox = k;
});
// clang-format on

namespace tp {

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr float kMaxFrameTime = 0.1f;  // a stalled tab is not a leap in game time
constexpr int kMouseFinger = 0;        // real touches are numbered from 1, as they arrive

InputField* FieldAt(Vec2 p) { return dynamic_cast<InputField*>(UiWorld::SelectableFor(UiEvents::Raycast(p))); }

}  // namespace

// The text box's edits, between frames; the focused field takes them at the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void tp_text_edit(int backspaces, const char* utf8) {
  if (backspaces > 0) UiEvents::Backspace(backspaces);
  if (utf8 && *utf8) UiEvents::TextInput(utf8);
}
extern "C" EMSCRIPTEN_KEEPALIVE void tp_text_submit() {
  if (UiEvents::Focused()) UiEvents::Submit();
}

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
  attrs.stencil = EM_FALSE;    // nothing draws with it, and a software GPU clears it with the depth
  attrs.antialias = EM_FALSE;  // the desktop's default framebuffer has no multisampling either
  // Captures read the frame within the frame that drew it, so the page may swap buffers
  // instead of copying the frame out for the display each time.
  attrs.preserveDrawingBuffer = EM_FALSE;
  // The renderer draws with WebGL 2's core alone; turning on every extension the browser has
  // asks for each in turn and takes tens of milliseconds at start.
  attrs.enableExtensionsByDefault = EM_FALSE;
  context_ = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context_ <= 0) return Error{"this browser offers no WebGL 2"};
  emscripten_webgl_make_context_current(context_);
  renderer_ = std::make_unique<GlRenderer>();
  if (Status s = renderer_->Init(true, true); !s) return Error{"renderer: " + s.ErrorMessage()};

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

  tp_install_text_box();

  UpdateSize();
  engine_.Systems().collectInput = [this](InputState& s) { Collect(s); };
  engine_.Systems().render.push_back([this] {
    renderer_->SetStick(stick_.Enabled() ? std::optional(stick_.State()) : std::nullopt);
    renderer_->Draw(engine_, width_, height_);
    if (capture_) capture_->AfterDraw();
  });
  return {};
}

void WebBackend::OpenDevices() {
  if (files_) return;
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
  capture_->SetScreenSize(width_, height_);
  // Said after the first frame: printing it is the start's only console line.
  emscripten_set_timeout(
      [](void*) { Log::Info("notifications: the browser build has none; reminders are not scheduled"); }, 0, nullptr);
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
  // Setting the size, even to the same one, makes the browser remake the drawing buffer.
  int nowW = 0, nowH = 0;
  emscripten_get_canvas_element_size(kCanvas, &nowW, &nowH);
  if (nowW != width_ || nowH != height_) emscripten_set_canvas_element_size(kCanvas, width_, height_);
  engine_.GetDevices().screen = {width_, height_};
  if (capture_) capture_->SetScreenSize(width_, height_);
  stick_.SetDrawableSize(width_, height_);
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
      b->stick_.Down(id, p);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      f.moved = true;
      b->stick_.Move(id, p);
    } else {
      f.up = true;
      f.canceled = type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      b->stick_.Up(id);
      if (type == EMSCRIPTEN_EVENT_TOUCHEND) b->TapEnded(p);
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
    b->stick_.Down(kMouseFinger, p);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && b->mouseDown_) {
    Finger& f = b->fingers_[kMouseFinger];
    f.position = p;
    f.moved = true;
    b->stick_.Move(kMouseFinger, p);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && b->mouseDown_) {
    b->mouseDown_ = false;
    Finger& f = b->fingers_[kMouseFinger];
    f.position = p;
    f.up = true;
    b->stick_.Up(kMouseFinger);
    b->TapEnded(p);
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
    if (code == "Enter" || code == "NumpadEnter") {
      UiEvents::Submit();
      return EM_TRUE;
    }
    // The text box has the keys: its own edits bring the text, once.
    if (KeyboardHasFocus()) return EM_FALSE;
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
  auto* b = static_cast<WebBackend*>(self);
  b->hidden_ = e->hidden != 0;
  b->SetPaused(b->hidden_);
  return EM_FALSE;
}

void WebBackend::SetCovered(bool covered) {
  covered_ = covered;
  SetPaused(hidden_);
}

void WebBackend::SetPaused(bool paused) {
  paused = paused || covered_;
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    // The fingers' ups will never arrive.
    for (auto& [id, f] : fingers_) f.up = f.canceled = true;
    mouseDown_ = false;
    stick_.CancelAll();
  }
  engine_.SetPaused(paused);
  // Before the data folder is loaded a write would replace the saved data with nothing.
  if (paused && files_) {
    prefs_->Save();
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
  // The stronger of the keys and the on-screen stick.
  const Vec2 stick = stick_.Axes();
  if (glm::length(stick) > glm::length(Vec2(state.horizontal, state.vertical))) {
    state.horizontal = stick.x;
    state.vertical = stick.y;
  }
}

bool WebBackend::KeyboardHasFocus() {
  // clang-format off
  return EM_ASM_INT({ return Module.tidepathTextBox && document.activeElement === Module.tidepathTextBox.box ? 1 : 0; }) != 0;
  // clang-format on
}

void WebBackend::TapEnded(Vec2 p) {
  // Inside the touch's own handler, so a phone opens its keyboard.
  if (InputField* field = UiEvents::Focused() ? UiEvents::Focused() : FieldAt(p)) OpenKeyboard(field);
}

void WebBackend::OpenKeyboard(InputField* field) {
  RectTransform* rt = field->GetSceneObject().GetComponent<RectTransform>();
  ScreenRect r = rt ? rt->GetScreenRect() : ScreenRect{};
  const double x = r.min.x / ratio_, y = cssHeight_ - r.max.y / ratio_;
  const double w = (r.max.x - r.min.x) / ratio_, h = (r.max.y - r.min.y) / ratio_;
  keyboardText_ = field->GetText();
  // clang-format off
  EM_ASM({ Module.tidepathTextBox.open($0, $1, $2, $3, UTF8ToString($4)); }, x, y, w, h, keyboardText_.c_str());
  // clang-format on
  keyboardOpen_ = true;
}

void WebBackend::CloseKeyboard() {
  EM_ASM({ Module.tidepathTextBox.blur(); });
  keyboardOpen_ = false;
}

void WebBackend::FollowFocus() {
  InputField* field = UiEvents::Focused();
  if (!field) {
    if (keyboardOpen_) CloseKeyboard();
  } else if (!keyboardOpen_) {
    OpenKeyboard(field);  // focused some other way; a desktop browser takes it from here
  } else if (field->GetText() != keyboardText_) {
    // The field cut what it was given (its character limit): the box shows what it kept.
    keyboardText_ = field->GetText();
    EM_ASM({ Module.tidepathTextBox.sync(UTF8ToString($0)); }, keyboardText_.c_str());
  }
}

void WebBackend::WaitForGpu() {
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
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
  FollowFocus();
  if (timeWithGpu_) WaitForGpu();
  frameTimesMs_.push_back(emscripten_get_now() - start);
  if (frameTimesMs_.size() > 4096) frameTimesMs_.erase(frameTimesMs_.begin(), frameTimesMs_.begin() + 2048);
}

}  // namespace tp
