#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace tp {

namespace {
constexpr float kControllerDeadZone = 0.2f;

Vec2 ClampLength(Vec2 v) {
  float len = glm::length(v);
  return len > 1.0f ? v / len : v;
}
}  // namespace

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() { CloseController(); }

void SdlInput::CloseController() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
}

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
  stick_.SetDrawableSize(drawableWidth_, drawableHeight_);
}

Vec2 SdlInput::FromWindowPoint(int x, int y) const {
  // Mouse coordinates are in window points; the game works in drawable pixels.
  float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {static_cast<float>(x) * sx, static_cast<float>(drawableHeight_) - static_cast<float>(y) * sy};
}

Vec2 SdlInput::FromNormalized(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

void SdlInput::Down(int id, Vec2 p) {
  // A new press on an id whose release was not reported yet starts over as a new touch.
  Finger f;
  f.position = p;
  f.start = p;
  fingers_[id] = f;
  stick_.Down(id, p);
}

void SdlInput::Move(int id, Vec2 p) {
  auto it = fingers_.find(id);
  if (it == fingers_.end() || it->second.up) return;
  if (it->second.position != p) it->second.moved = true;
  it->second.position = p;
  stick_.Move(id, p);
}

void SdlInput::Up(int id, Vec2 p, bool canceled) {
  auto it = fingers_.find(id);
  if (it == fingers_.end() || it->second.up) return;
  it->second.position = p;
  it->second.up = true;
  it->second.canceled = canceled;
  stick_.Up(id);
}

void SdlInput::CancelAll() {
  for (auto& [id, f] : fingers_) {
    if (f.up) continue;
    f.up = true;
    f.canceled = true;
  }
  stick_.CancelAll();
  mouseDown_ = false;
  keysHeld_.fill(0);  // the key-up will go to another window
}

void SdlInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthesised mouse events; count them once, as touches.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      Down(0, FromWindowPoint(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      Move(0, FromWindowPoint(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      Up(0, FromWindowPoint(e.button.x, e.button.y), false);
      break;
    case SDL_FINGERDOWN:
      Down(static_cast<int>(e.tfinger.fingerId), FromNormalized(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      Move(static_cast<int>(e.tfinger.fingerId), FromNormalized(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      Up(static_cast<int>(e.tfinger.fingerId), FromNormalized(e.tfinger.x, e.tfinger.y), false);
      break;
    case SDL_TEXTINPUT:
      edits_.text += e.text.text;
      break;
    case SDL_KEYUP:
      if (e.key.keysym.scancode > SDL_SCANCODE_UNKNOWN && e.key.keysym.scancode < SDL_NUM_SCANCODES)
        keysHeld_[e.key.keysym.scancode] = 0;
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.scancode > SDL_SCANCODE_UNKNOWN && e.key.keysym.scancode < SDL_NUM_SCANCODES)
        keysHeld_[e.key.keysym.scancode] = 1;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          back_ = true;
          break;
        case SDLK_BACKSPACE:
          // Backspace removes typed-but-undelivered text first.
          if (!edits_.text.empty()) {
            size_t n = edits_.text.size() - 1;
            while (n > 0 && (static_cast<unsigned char>(edits_.text[n]) & 0xC0) == 0x80) --n;
            edits_.text.erase(n);
          } else {
            ++edits_.backspaces;
          }
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          edits_.submit = true;
          break;
        default:
          break;
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
      }
      break;
    default:
      break;
  }
}

void SdlInput::Collect(InputState& state) {
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    bool gone =
        it->second.reported && (it->second.last == TouchPhase::Ended || it->second.last == TouchPhase::Canceled);
    it = gone ? fingers_.erase(it) : std::next(it);
  }
  state.touches.clear();
  for (auto& [id, f] : fingers_) {
    // A press and release inside one frame still shows as Began, then Ended next frame.
    TouchPhase phase;
    if (!f.reported) {
      phase = TouchPhase::Began;
    } else if (f.up) {
      phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    } else {
      phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.reported = true;
    f.moved = false;
    f.last = phase;
    state.touches.push_back({id, f.position, phase});
  }

  int count = 0;
  const Uint8* sdlKeys = SDL_GetKeyboardState(&count);
  std::array<Uint8, SDL_NUM_SCANCODES> keys = keysHeld_;
  for (int i = 0; sdlKeys && i < std::min(count, static_cast<int>(keys.size())); ++i)
    keys[static_cast<size_t>(i)] |= sdlKeys[i];
  Vec2 axes = KeyboardAxes(keys.data());
  Vec2 pad = ControllerAxes();
  Vec2 stick = stick_.Axes();
  // The strongest source wins, so a resting controller does not cancel the keyboard.
  for (Vec2 v : {pad, stick})
    if (glm::length(v) > glm::length(axes)) axes = v;
  axes = ClampLength(axes);
  state.horizontal = axes.x;
  state.vertical = axes.y;
}

Vec2 SdlInput::KeyboardAxes(const Uint8* keys) {
  float h = 0, v = 0;
  if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]) h += 1;
  if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]) h -= 1;
  if (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W]) v += 1;
  if (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S]) v -= 1;
  return ClampLength({h, v});
}

Vec2 SdlInput::ControllerAxes() const {
  if (!controller_) return {0, 0};
  auto read = [&](SDL_GameControllerAxis a) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(controller_, a)) / 32767.0f;
    return std::fabs(v) < kControllerDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
  };
  // SDL's stick y grows downwards; the game's vertical axis grows upwards.
  return ClampLength({read(SDL_CONTROLLER_AXIS_LEFTX), -read(SDL_CONTROLLER_AXIS_LEFTY)});
}

TextEdits SdlInput::TakeTextEdits() {
  TextEdits out = std::move(edits_);
  edits_ = {};
  return out;
}

bool SdlInput::TakeBackPressed() {
  bool b = back_;
  back_ = false;
  return b;
}

}  // namespace tp
