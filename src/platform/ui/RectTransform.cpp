/*
 * Places a rectangle within its nearest ancestor rectangle or canvas and measures it on the
 * screen. Sync writes the local position from the anchors and anchored_, and keeps it in written_
 * so that the next Sync can tell an outside move from its own. Sizes are worked out on demand up
 * the parent chain, but positions are as fresh as the last Sync.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Canvas.h"

namespace tp {

RectTransform::ParentRect RectTransform::Parent() const {
  // Plain objects between elements pass their parent's rectangle through.
  for (SceneObject* p = GetSceneObject().Parent(); p; p = p->Parent()) {
    if (auto* rt = p->GetComponent<RectTransform>()) return {rt->Size(), rt->pivot};
    if (auto* c = p->GetComponent<Canvas>()) return {c->Size(), {0.5f, 0.5f}};
  }
  return {};
}

// In a parent 720 wide, anchors 0 and 1 with a sizeDelta of -40 give a width of 680.
Vec2 RectTransform::Size() const { return Parent().size * (anchorMax - anchorMin) + sizeDelta; }

Vec2 RectTransform::AnchorReference() const {
  ParentRect p = Parent();
  Vec2 origin = -p.pivot * p.size;  // parent's bottom-left in its local space
  Vec2 a0 = origin + anchorMin * p.size;
  Vec2 a1 = origin + anchorMax * p.size;
  return a0 + (a1 - a0) * pivot;
}

void RectTransform::Sync() {
  Transform& t = GetTransform();
  Vec3 local = t.LocalPosition();
  Vec2 now{local.x, local.y};
  // If x was written as 10 and is now 15, anchored_ gains 5. Before the first placement there is
  // no written position to compare with.
  if (placed_ && now != written_) anchored_ += now - written_;
  Vec2 want = AnchorReference() + anchored_;
  t.SetLocalPosition({want.x, want.y, local.z});
  written_ = want;
  placed_ = true;
}

Vec2 RectTransform::AnchoredPosition() {
  Sync();
  return anchored_;
}

Vec2 RectTransform::GetAnchoredPosition() const { return anchored_; }

void RectTransform::SetAnchoredPosition(Vec2 p) {
  // Takes in a pending move first; otherwise the Sync below would add it on top of p.
  if (placed_) Sync();
  anchored_ = p;
  Sync();
}

ScreenRect RectTransform::GetScreenRect() {
  // Bring the canvas and every rectangle above this one up to date, top down.
  std::vector<RectTransform*> chain;
  for (SceneObject* p = &GetSceneObject(); p; p = p->Parent()) {
    if (auto* c = p->GetComponent<Canvas>()) {
      c->PlaceSelf();
      // Stopping here keeps a RectTransform on the canvas object itself out of the chain, since
      // PlaceSelf has set that position.
      break;
    }
    if (auto* rt = p->GetComponent<RectTransform>()) chain.push_back(rt);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
  return ComputeScreenRect();
}

ScreenRect RectTransform::ComputeScreenRect() const {
  Vec2 size = Size();
  Vec2 lo = -pivot * size;
  Vec2 hi = lo + size;
  const Transform& t = GetTransform();
  // Starts inside out so that the first corner replaces both bounds.
  ScreenRect r{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (Vec2 c : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
    Vec3 w = t.TransformPoint({c.x, c.y, 0});
    r.min = glm::min(r.min, Vec2{w.x, w.y});
    r.max = glm::max(r.max, Vec2{w.x, w.y});
  }
  return r;
}

Canvas* RectTransform::GetCanvas() const {
  for (SceneObject* p = &GetSceneObject(); p; p = p->Parent())
    if (auto* c = p->GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace tp
