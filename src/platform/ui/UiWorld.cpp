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

const std::vector<Canvas*>& UiWorld::Sorted() const {
  sorted_.assign(canvases_.begin(), canvases_.end());
  // An insertion sort: a few canvases, and equal orders keep the order they were added in.
  for (size_t i = 1; i < sorted_.size(); ++i) {
    Canvas* c = sorted_[i];
    size_t j = i;
    for (; j > 0 && sorted_[j - 1]->sortOrder > c->sortOrder; --j) sorted_[j] = sorted_[j - 1];
    sorted_[j] = c;
  }
  return sorted_;
}

std::vector<Canvas*> UiWorld::SortedCanvases() const { return Sorted(); }

void UiWorld::Layout() {
  const std::vector<Canvas*>& sorted = Sorted();
  // By index: a layout that asked for the sorted list again refills the same storage.
  for (size_t i = 0; i < sorted.size(); ++i) sorted[i]->Layout();
}

std::vector<Graphic*> UiWorld::DrawList() const {
  std::vector<Graphic*> out;
  const std::vector<Canvas*>& sorted = Sorted();
  for (size_t i = 0; i < sorted.size(); ++i) Collect(sorted[i]->GetSceneObject(), sorted[i]->GetSceneObject(), out);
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
  for (const auto& [id, p] : pointers_)
    if (id == finger) return atBegin ? p.beganOverUi : p.overUi;
  return false;
}

UiWorld::Pointer* UiWorld::Find(Pointers& ps, int finger) {
  for (auto& [id, p] : ps)
    if (id == finger) return &p;
  return nullptr;
}

void UiWorld::Put(Pointers& ps, int finger, const Pointer& p) {
  if (Pointer* old = Find(ps, finger)) {
    *old = p;
    return;
  }
  auto at = std::find_if(ps.begin(), ps.end(), [finger](const auto& e) { return e.first > finger; });
  ps.insert(at, {finger, p});
}

Graphic* UiWorld::TopHit(Vec2 p) const {
  drawList_.clear();
  const std::vector<Canvas*>& sorted = Sorted();
  for (size_t i = 0; i < sorted.size(); ++i)
    Collect(sorted[i]->GetSceneObject(), sorted[i]->GetSceneObject(), drawList_);
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget) continue;
    RectTransform* rt = g->GetRectTransform();
    if (rt && rt->ComputeScreenRect().Contains(p)) return g;
  }
  return nullptr;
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

  // Copied (a handler may change the input) into storage kept between frames.
  std::vector<Touch>& touches = touches_;
  touches.assign(engine_->GetInput().touches.begin(), engine_->GetInput().touches.end());
  Pointers& seen = seen_;
  seen.clear();
  for (const Touch& t : touches) {
    const Pointer* known = Find(pointers_, t.fingerId);
    bool fresh = !known || known->ended;
    Pointer p = fresh ? Pointer{} : *known;
    Graphic* hit = TopHit(t.position);
    p.overUi = hit != nullptr;
    // A touch first seen after its start (down and up within one frame) still begins.
    if (fresh) Begin(t, p, hit);
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (!ended) {
      if (!fresh && t.phase == TouchPhase::Moved)
        if (Selectable* s = p.target.Get()) s->OnDrag(t.position);
      Put(seen, t.fingerId, p);
    } else {
      bool click = false;
      if (t.phase == TouchPhase::Ended) {
        // Hit again: the press may have changed what lies under the finger.
        Graphic* now = TopHit(t.position);
        click = now && p.target.Get() && SelectableFor(now) == p.target.Get();
      }
      Release(p, t.position, click);
      // An ended touch stays readable for the rest of this frame.
      p.ended = true;
      Put(seen, t.fingerId, p);
    }
  }
  // Fingers that vanished without an end are let go without a click.
  for (auto& [id, p] : pointers_)
    if (!Find(seen, id)) Release(p, {0, 0}, false);
  pointers_.swap(seen);
}

}  // namespace tp
