#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/InputState.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

namespace tp {

class Canvas;
class Engine;
class Graphic;
class InputField;
class Selectable;

// The per-engine state behind UiEvents: the canvases, the fingers on widgets, the focused
// field and the text typed since the last frame. Made on first use; its frame hook owns it.
class UiWorld {
 public:
  explicit UiWorld(Engine& engine) : engine_(&engine) {}
  UiWorld(const UiWorld&) = delete;
  UiWorld& operator=(const UiWorld&) = delete;

  static std::shared_ptr<UiWorld> Shared();

  void Add(Canvas& c);
  void Remove(Canvas& c);
  std::vector<Canvas*> SortedCanvases() const;

  void Layout();
  void Process();
  std::vector<Graphic*> DrawList() const;  // bottom first; layout must be current
  std::vector<Graphic*> RaycastAll(Vec2 p) const;
  static Selectable* SelectableFor(Graphic* g);

  struct TextOp {
    enum class Kind { Text, Backspace, Submit, Back } kind;
    std::string text;
    int count = 0;
  };
  void Queue(TextOp op) { ops_.push_back(std::move(op)); }
  bool BackPressed() const { return back_; }
  bool OverUi(int finger, bool atBegin) const;

  InputField* Focused() const;
  void Focus(InputField* f);
  void ClearFocus(InputField* f);

 private:
  struct Pointer {
    Handle<Selectable> target;
    bool beganOverUi = false;
    bool overUi = false;
    bool ended = false;  // kept only for the rest of the frame it ended in
  };
  void Begin(const Touch& t, Pointer& p, Graphic* hit);
  void Release(Pointer& p, Vec2 at, bool click);
  void ApplyTextOps();

  Engine* engine_;
  std::vector<Canvas*> canvases_;
  // By sort order, refilled in place by Sorted() (a copy and stable sort every frame allocated).
  mutable std::vector<Canvas*> sorted_;
  const std::vector<Canvas*>& Sorted() const;
  // By finger id, a few at most: flat, so a frame with fingers down allocates nothing.
  using Pointers = std::vector<std::pair<int, Pointer>>;
  static Pointer* Find(Pointers& ps, int finger);
  static void Put(Pointers& ps, int finger, const Pointer& p);
  // The topmost raycast target under `p`, through storage kept between frames.
  Graphic* TopHit(Vec2 p) const;
  mutable std::vector<Graphic*> drawList_;
  Pointers pointers_, seen_;
  std::vector<Touch> touches_;
  Handle<InputField> focused_;
  std::vector<TextOp> ops_;
  bool back_ = false;
};

}  // namespace tp
