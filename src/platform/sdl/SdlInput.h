#pragma once
#include <SDL2/SDL.h>

#include <array>
#include <map>
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/core/InputState.h"
#include "platform/input/TouchStick.h"

namespace tp {

// Text typed this frame for the focused input field.
struct TextEdits {
  std::string text;     // UTF-8, in typing order
  int backspaces = 0;   // characters to remove before `text` is appended
  bool submit = false;  // Return / keypad Enter: end of editing
  bool Empty() const { return text.empty() && backspaces == 0 && !submit; }
};

// Turns SDL events into the game's touches and joystick axes. Mouse and touch both become
// touches (mouse = finger 0, real touches keep their ids); positions are drawable pixels
// with the origin at the bottom-left, like the cameras' screen space.
class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Window size in points and the drawable size in pixels (they differ on high-DPI screens).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // In joystick mode a held touch also drives a floating on-screen stick (switched on, and
  // told where touches belong to buttons, through it).
  TouchStick& Stick() { return stick_; }
  const TouchStick& Stick() const { return stick_; }

  void HandleEvent(const SDL_Event& event);
  // Lets go of the game controller (before SDL shuts down).
  void CloseController();
  // Ends every touch (focus loss: the finger-up will never arrive).
  void CancelAll();
  // This frame's touches and axes; touches that ended are reported once, then dropped.
  void Collect(InputState& state);

  TextEdits TakeTextEdits();
  bool TakeBackPressed();
  bool QuitRequested() const { return quit_; }

  // Keyboard axes from a key state array (tests pass their own).
  static Vec2 KeyboardAxes(const Uint8* keys);

 private:
  struct Finger {
    Vec2 position{0, 0};
    bool reported = false;
    bool moved = false;
    bool up = false;
    bool canceled = false;
    TouchPhase last = TouchPhase::Began;
    Vec2 start{0, 0};
  };
  Vec2 FromWindowPoint(int x, int y) const;
  Vec2 FromNormalized(float x, float y) const;
  void Down(int id, Vec2 p);
  void Move(int id, Vec2 p);
  void Up(int id, Vec2 p, bool canceled);
  Vec2 ControllerAxes() const;

  std::map<int, Finger> fingers_;
  int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
  TouchStick stick_;
  bool mouseDown_ = false;
  bool quit_ = false;
  bool back_ = false;
  TextEdits edits_;
  // Keys held according to the key events seen here: events put on SDL's queue by a
  // program (SDL_PushEvent) never reach SDL's own keyboard state, yet must steer too.
  std::array<Uint8, SDL_NUM_SCANCODES> keysHeld_{};
  SDL_GameController* controller_ = nullptr;
};

}  // namespace tp
