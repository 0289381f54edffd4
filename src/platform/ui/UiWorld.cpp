#include "platform/ui/UiWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace tp {
namespace {
// Graphics below `o` in draw order: an object's own graphics, then its children in order.
void Collect(SceneObject& o, const SceneObject& root, std::vector<Graphic*>& out) {
  if (!o.ActiveInHierarchy()) return;
  if (&o != &root && o.GetComponent<Canvas>()) return;  // a nested canvas draws as its own
  for (auto& c : o.Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled()) out.push_back(g);
  for (auto& ch : o.Children()) Collect(*ch, root, out);
}
}  // namespace

std::shared_ptr<UiWorld> UiWorld::Shared() {
  return Engine::Current().World<UiWorld>([](Engine& engine) {
    auto world = std::make_shared<UiWorld>(engine);
    // Runs with the contact passes: after input is collected, before Start and Update.
    engine.Systems().contacts.push_back([w = world.get()] { w->Process(); });
    return world;
  });
}

void UiWorld::Add(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}
void UiWorld::Remove(Canvas& c) { std::erase(canvases_, &c); }

std::vector<Canvas*> UiWorld::SortedCanvases() const {
  std::vector<Canvas*> out = canvases_;
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void UiWorld::Layout() {
  for (Canvas* c : SortedCanvases()) c->Layout();
}

std::vector<Graphic*> UiWorld::DrawList() const {
  std::vector<Graphic*> out;
  for (Canvas* c : SortedCanvases()) Collect(c->GetSceneObject(), c->GetSceneObject(), out);
  return out;
}

std::vector<Graphic*> UiWorld::RaycastAll(Vec2 p) const {
  std::vector<Graphic*> all = DrawList();
  std::vector<Graphic*> hits;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    RectTransform* rt = g->GetRectTransform();
    if (rt && rt->ComputeScreenRect().Contains(p)) hits.push_back(g);
  }
  return hits;
}

Selectable* UiWorld::SelectableFor(Graphic* g) {
  for (SceneObject* o = g ? &g->GetSceneObject() : nullptr; o; o = o->Parent()) {
    for (auto& c : o->Components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->Enabled()) return s;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

bool UiWorld::OverUi(int finger, bool atBegin) const {
  auto it = pointers_.find(finger);
  if (it == pointers_.end()) return false;
  return atBegin ? it->second.beganOverUi : it->second.overUi;
}

InputField* UiWorld::Focused() const { return focused_.Get(); }

void UiWorld::Focus(InputField* f) {
  InputField* old = focused_.Get();
  if (old == f) return;
  if (old) old->EndEdit();
  focused_ = f;
  if (f) f->OnSelect();
  if (f && !f->IsFocused()) focused_.Reset();
}

void UiWorld::ClearFocus(InputField* f) {
  if (focused_.Get() == f) focused_.Reset();
}

void UiWorld::ApplyTextOps() {
  std::vector<TextOp> ops;
  ops.swap(ops_);
  for (const TextOp& op : ops) {
    InputField* f = focused_.Get();
    if (f && !f->IsFocused()) {
      focused_.Reset();
      f = nullptr;
    }
    switch (op.kind) {
      case TextOp::Kind::Text:
        if (f) f->Append(op.text);
        break;
      case TextOp::Kind::Backspace:
        if (f) f->Backspace(op.count);
        break;
      case TextOp::Kind::Submit:
        if (f) f->EndEdit();
        break;
      case TextOp::Kind::Back:
        if (f)
          f->EndEdit();
        else
          back_ = true;
        break;
    }
  }
}

void UiWorld::Begin(const Touch& t, Pointer& p, Graphic* hit) {
  p.beganOverUi = hit != nullptr;
  Selectable* s = SelectableFor(hit);
  // A tap anywhere but on the focused field ends its editing first.
  if (InputField* f = focused_.Get(); f && f != s) f->EndEdit();
  if (!s || !s->IsInteractable()) return;
  Handle<Selectable> h(s);
  p.target = h;
  ++s->pressCount_;
  s->OnPointerDown(t.position);
  if (auto* f = dynamic_cast<InputField*>(h.Get())) Focus(f);
}

void UiWorld::Release(Pointer& p, Vec2 at, bool click) {
  Selectable* s = p.target.Get();
  p.target.Reset();
  if (!s) return;
  if (s->pressCount_ > 0) --s->pressCount_;
  s->OnPointerUp(at, click);
}

void UiWorld::Process() {
  back_ = false;
  Layout();
  ApplyTextOps();

  std::vector<Touch> touches = engine_->GetInput().touches;
  std::map<int, Pointer> seen;
  for (const Touch& t : touches) {
    auto it = pointers_.find(t.fingerId);
    bool fresh = it == pointers_.end() || it->second.ended;
    Pointer p = fresh ? Pointer{} : it->second;
    std::vector<Graphic*> hits = RaycastAll(t.position);
    Graphic* hit = hits.empty() ? nullptr : hits.front();
    p.overUi = hit != nullptr;
    // A touch first seen after its start (down and up within one frame) still begins.
    if (fresh) Begin(t, p, hit);
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (!ended) {
      if (!fresh && t.phase == TouchPhase::Moved)
        if (Selectable* s = p.target.Get()) s->OnDrag(t.position);
      seen[t.fingerId] = p;
    } else {
      bool click = false;
      if (t.phase == TouchPhase::Ended) {
        // Hit again: the press may have changed what lies under the finger.
        std::vector<Graphic*> now = RaycastAll(t.position);
        click = !now.empty() && p.target.Get() && SelectableFor(now.front()) == p.target.Get();
      }
      Release(p, t.position, click);
      // An ended touch stays readable for the rest of this frame.
      p.ended = true;
      seen[t.fingerId] = p;
    }
  }
  // Fingers that vanished without an end are let go without a click.
  for (auto& [id, p] : pointers_)
    if (!seen.count(id)) Release(p, {0, 0}, false);
  pointers_ = std::move(seen);
}

}  // namespace tp
