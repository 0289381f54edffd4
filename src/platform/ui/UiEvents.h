#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

namespace tp {

class Canvas;
class Engine;
class Graphic;
class InputField;
class Selectable;

// The interface's event system for the current engine. Once per frame, right after the
// frame's input is collected and before any Update, it lays out every canvas and feeds this
// frame's touches to the widgets: hit tests go topmost first (higher canvases first, then
// later siblings before earlier ones, children above their parents) and only active
// graphics with raycastTarget count. A touch that begins and ends on the same button clicks
// it; a tap on an input field focuses it; a tap elsewhere ends its editing.
//
// The backend feeds typed text between frames (TextInput, Backspace, Submit, Back); it is
// applied to the focused field at the next frame.
class UiEvents {
 public:
  // Typed text for the focused field (UTF-8).
  static void TextInput(const std::string& utf8);
  static void Backspace(int count = 1);
  // Enter: ends the focused field's editing.
  static void Submit();
  // Escape / Android back: ends a focused field's editing, else BackPressed() reads true
  // for the next frame.
  static void Back();
  static bool BackPressed();

  // Whether this frame's touch with this finger is over an interface graphic now, and
  // whether it began over one (so the game can leave such touches alone).
  static bool IsPointerOverUi(int fingerId);
  static bool TouchBeganOverUi(int fingerId);

  // The topmost graphic at a screen point (pixels, origin bottom-left), or null; and every
  // graphic there, topmost first.
  static Graphic* Raycast(Vec2 screenPoint);
  static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
  // Every graphic to draw this frame, bottom first (the layout is brought up to date).
  static std::vector<Graphic*> DrawList();
  static std::vector<Canvas*> Canvases();

  static InputField* Focused();
  static void Focus(InputField* field);
  static void ClearFocus(InputField* field);  // only if it is the focused one

  // Runs the pass now (the frame hook calls this; tests may too).
  static void Process();
};

}  // namespace tp
