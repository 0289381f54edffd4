/*
 * Feeds hand-made SDL events to SdlInput and checks the touches, steering axes, text edits and
 * back presses that come out. The touch tests go through Frames, where one call to Next handles a
 * batch of events and then collects once, so one call stands for one frame. Held touches, held
 * keys and the stick's origin live in SdlInput between calls, so the order of the Next calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "platform/sdl/SdlInput.h"

namespace tp {
namespace {

// Positions are in window units with y growing downwards. Passing SDL_TOUCH_MOUSEID as `which`
// marks the event as one SDL made from a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels as for the mouse, so the
// two kinds of event are scaled differently before they can be compared.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

struct Frames {
  SdlInput input;
  Frames() { input.SetSizes(100, 200, 200, 400); }  // a 2x high-DPI window
  // The events are all handled before the single Collect, so they land in the same frame. The
  // state starts fresh each time; whatever persists between frames comes from `input`.
  InputState Next(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) input.HandleEvent(e);
    InputState s;
    input.Collect(s);
    return s;
  }
};

TEST(SdlInput, MouseIsFingerZeroInDrawablePixelsFromTheBottom) {
  Frames f;
  InputState s = f.Next({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 50)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].fingerId, 0);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(s.touches[0].position.x, 20);
  EXPECT_FLOAT_EQ(s.touches[0].position.y, 300);  // 400 - 50 * 2

  // A held touch is reported even in a frame without events.
  s = f.Next({});
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
  s = f.Next({MouseMotion(30, 50)});
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(s.touches[0].position.x, 60);
  // The release carries its own position: 400 - 60 * 2 = 280. The ended touch is reported for this
  // one frame and is gone in the next.
  s = f.Next({MouseButton(SDL_MOUSEBUTTONUP, 30, 60)});
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(s.touches[0].position.y, 280);
  EXPECT_TRUE(f.Next({}).touches.empty());
  // Motion without a pressed button is not a touch.
  EXPECT_TRUE(f.Next({MouseMotion(5, 5)}).touches.empty());
}

TEST(SdlInput, TouchCountsOnceEvenWithTheMouseEventsSdlMakesFromIt) {
  Frames f;
  // Both events describe the same point: 25 of 100 window units is 0.25 of the width. Without the
  // check on the mouse id the finger would show up twice, once as 7 and once as 0.
  InputState s =
      f.Next({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), MouseButton(SDL_MOUSEBUTTONDOWN, 25, 50, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].fingerId, 7);
  EXPECT_FLOAT_EQ(s.touches[0].position.x, 50);   // 0.25 of 200 drawable pixels
  EXPECT_FLOAT_EQ(s.touches[0].position.y, 300);  // flipped: 0.75 of 400
  s = f.Next({Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f), MouseMotion(50, 50, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
  s = f.Next({Finger(SDL_FINGERUP, 7, 0.5f, 0.25f), MouseButton(SDL_MOUSEBUTTONUP, 50, 50, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
}

TEST(SdlInput, TwoFingersKeepTheirIds) {
  Frames f;
  InputState s = f.Next({Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f)});
  ASSERT_EQ(s.touches.size(), 2u);
  EXPECT_EQ(s.touches[0].fingerId, 3);
  EXPECT_EQ(s.touches[1].fingerId, 5);
  // The ended touch keeps its place in the list for this frame, so finger 5 is still at index 1.
  // It moves to index 0 only in the next frame.
  s = f.Next({Finger(SDL_FINGERUP, 3, 0.1f, 0.1f)});
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  EXPECT_EQ(s.touches[1].phase, TouchPhase::Stationary);
  s = f.Next({});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].fingerId, 5);
}

TEST(SdlInput, TapInsideOneFrameIsSeenAsBeganThenEnded) {
  Frames f;
  // The release is held back until the next collect. If both were applied at once, code that looks
  // for Began would miss a quick tap.
  InputState s = f.Next({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), MouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  s = f.Next({});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(f.Next({}).touches.empty());
}

TEST(SdlInput, FocusLossCancelsHeldTouches) {
  Frames f;
  f.Next({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)});
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // A held touch ends as Canceled, not Ended, so that losing the window is not taken for a tap.
  InputState s = f.Next({lost});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Canceled);
  // The release that arrives later does not resurrect the touch.
  EXPECT_TRUE(f.Next({MouseButton(SDL_MOUSEBUTTONUP, 10, 10)}).touches.empty());
}

TEST(SdlInput, KeyboardAxes) {
  struct Case {
    std::vector<SDL_Scancode> held;
    Vec2 axes;
  };
  // One over the square root of two: each part of a diagonal of length 1.
  const float d = 0.70710678f;
  const Case cases[] = {
      {{}, {0, 0}},
      {{SDL_SCANCODE_RIGHT}, {1, 0}},
      {{SDL_SCANCODE_A}, {-1, 0}},
      {{SDL_SCANCODE_W}, {0, 1}},
      {{SDL_SCANCODE_DOWN}, {0, -1}},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, {0, 0}},
      {{SDL_SCANCODE_D, SDL_SCANCODE_UP}, {d, d}},  // diagonals are not faster
  };
  for (const Case& c : cases) {
    // Laid out like the array from SDL_GetKeyboardState: one byte for each scancode, nonzero while
    // the key is down.
    Uint8 keys[SDL_NUM_SCANCODES] = {};
    for (SDL_Scancode k : c.held) keys[k] = 1;
    Vec2 a = SdlInput::KeyboardAxes(keys);
    EXPECT_NEAR(a.x, c.axes.x, 1e-5f);
    EXPECT_NEAR(a.y, c.axes.y, 1e-5f);
  }
}

SDL_Event Key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  return e;
}

TEST(SdlInput, KeyEventsSteerUntilReleasedOrFocusIsLost) {
  // Events a program puts on SDL's queue never touch SDL's keyboard state; they steer anyway.
  Frames f;
  InputState s = f.Next({Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
  EXPECT_FLOAT_EQ(s.horizontal, -1);
  // Left gets no new event here but is still held, so the two keys together give a diagonal of
  // length 1. Releasing left below brings vertical back to the full 1.
  s = f.Next({Key(SDL_KEYDOWN, SDL_SCANCODE_UP)});
  EXPECT_NEAR(s.horizontal, -0.70710678f, 1e-5f);
  EXPECT_NEAR(s.vertical, 0.70710678f, 1e-5f);
  s = f.Next({Key(SDL_KEYUP, SDL_SCANCODE_LEFT)});
  EXPECT_FLOAT_EQ(s.horizontal, 0);
  EXPECT_FLOAT_EQ(s.vertical, 1);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Held keys are dropped with the focus, because their release may go to another window and the
  // player would steer on forever.
  s = f.Next({lost});
  EXPECT_FLOAT_EQ(s.vertical, 0);
}

TEST(SdlInput, OnScreenStickSteersFromWhereTheTouchBegan) {
  Frames f;
  f.input.Stick().SetEnabled(true);
  // The stick takes its centre from this press, at pixel 100 across. The radius is read after this
  // frame, once the touch has set the stick up.
  f.Next({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
  float r = f.input.Stick().State().radius;  // 0.12 of the short side: 24 px
  ASSERT_GT(r, 0);
  // Half a radius right, two radii up (clamped to the rim).
  InputState s = f.Next({Finger(SDL_FINGERMOTION, 1, 0.5f + 0.5f * r / 200.0f, 0.5f)});
  // With r = 24 the finger is at 0.56 * 200 = 112 px, 12 px right of the start, and 12 / 24 gives
  // 0.5.
  EXPECT_NEAR(s.horizontal, 0.5f, 1e-3f);
  EXPECT_NEAR(s.vertical, 0.0f, 1e-3f);
  // Measured from the press again, not from the last motion: 48 px up is two radii, which the
  // clamp turns into 1.
  s = f.Next({Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f - 2 * r / 400.0f)});
  EXPECT_NEAR(s.vertical, 1.0f, 1e-3f);
  s = f.Next({Finger(SDL_FINGERUP, 1, 0.5f, 0.2f)});
  EXPECT_FLOAT_EQ(s.vertical, 0.0f);

  // A touch that starts on a button presses the button, it does not steer.
  f.input.Stick().blockedAt = [](Vec2 p) { return p.x < 100; };
  // The press is at 0.25 * 200 = 50 px, inside the blocked area. The drag then leaves it for 180
  // px and still does not steer, since the choice is made where the touch begins.
  f.Next({Finger(SDL_FINGERDOWN, 2, 0.25f, 0.5f)});
  s = f.Next({Finger(SDL_FINGERMOTION, 2, 0.9f, 0.5f)});
  EXPECT_FLOAT_EQ(s.horizontal, 0.0f);
  EXPECT_FALSE(f.input.Stick().State().held);
}

TEST(SdlInput, TextBackAndSubmit) {
  SdlInput input;
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "Añ");
  input.HandleEvent(t);
  // Only the keycode is set, so these keys must be recognised by `sym` and not by scancode.
  auto key = [&](SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    input.HandleEvent(e);
  };
  key(SDLK_BACKSPACE);  // removes the whole two-byte ñ, not half of it
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);  // nothing typed left: one for the field
  key(SDLK_RETURN);
  key(SDLK_ESCAPE);
  // Taking the edits also clears them, as the last check shows. The first two backspaces used up
  // the typed text, so only the third is passed on.
  TextEdits e = input.TakeTextEdits();
  EXPECT_EQ(e.text, "");
  EXPECT_EQ(e.backspaces, 1);
  EXPECT_TRUE(e.submit);
  // Escape is kept apart from the text edits and can be taken once.
  EXPECT_TRUE(input.TakeBackPressed());
  EXPECT_FALSE(input.TakeBackPressed());
  EXPECT_TRUE(input.TakeTextEdits().Empty());
}

}  // namespace
}  // namespace tp
