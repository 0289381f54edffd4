#pragma once
#include "platform/core/Component.h"

namespace tp {

class Canvas;

// A rectangle in screen pixels, origin bottom-left, y up.
struct ScreenRect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The rectangle of an interface element, placed within its parent's rectangle (the parent's
// RectTransform, or the Canvas). Units are canvas units (pixels at scale factor 1), y up.
// - anchorMin / anchorMax: corners of the anchor box as fractions of the parent rectangle
//   (0, 0 bottom-left; 1, 1 top-right);
// - sizeDelta: the size beyond the anchor box (with equal anchors, simply the size);
// - pivot: the point of this rectangle (fractions) that sits at the anchor point;
// - anchoredPosition: the pivot's offset from the anchor point (the anchor box point at pivot).
// This component owns the x, y of its object's local position: the layout writes them from
// the values above. Moving the object (its transform) is taken over as a change of
// anchoredPosition at the next layout, so both ways of moving an element work.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition();
  void SetAnchoredPosition(Vec2 p);
  Vec2 GetAnchoredPosition() const;  // without re-placing (for tables and clones)

  // This rectangle's size in canvas units, for the current screen.
  Vec2 Size() const;
  // The rectangle on the screen, in pixels (the bounds if the element is rotated).
  ScreenRect GetScreenRect();
  // The same from the current transforms, without bringing the layout up to date first.
  ScreenRect ComputeScreenRect() const;
  bool ContainsScreenPoint(Vec2 p) { return GetScreenRect().Contains(p); }
  // The canvas above this element, or null.
  Canvas* GetCanvas() const;

  // Writes the local x, y from the layout values (taking over any move of the transform).
  void Sync();

  void OnEnable() override { Sync(); }

 private:
  struct ParentRect {
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
  };
  ParentRect Parent() const;
  Vec2 AnchorReference() const;

  Vec2 anchored_{0, 0};
  Vec2 written_{0, 0};
  bool placed_ = false;
};

}  // namespace tp
