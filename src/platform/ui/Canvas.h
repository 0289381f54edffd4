#pragma once
#include <memory>

#include "platform/core/Component.h"

namespace tp {

class UiWorld;

// The root of a screen-space interface. Each layout it places its own object at the middle
// of the screen, scaled by ScaleFactor(), so that world x, y below it are screen pixels with
// the origin at the bottom-left (like touches). Its rectangle is Size() canvas units, the
// screen divided by the scale factor, with its pivot in the middle. Keep canvas objects at
// the scene root (or under untransformed parents).
//
// The scale follows the screen like a phone layout: with referenceResolution 720 x 1280 and
// matchWidthOrHeight 0.5 the factor is 2^lerp(log2(w / 720), log2(h / 1280), 0.5).
class Canvas : public Component {
 public:
  Vec2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: follow the height
  // Never wider or taller than the screen: the factor is at most the one that fits the
  // reference width and at most the one that fits its height (narrow phones, wide windows).
  bool fitInside = false;
  bool scaleWithScreen = true;  // false: one canvas unit is one pixel
  int sortOrder = 0;            // higher canvases draw above and are hit first

  ~Canvas() override;

  float ScaleFactor() const;
  // The canvas rectangle in canvas units.
  Vec2 Size() const;
  // Places the canvas at the current screen size and re-places every rectangle below it.
  void Layout();
  // Only the canvas's own placement (position at the screen middle, scale).
  void PlaceSelf();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::weak_ptr<UiWorld> world_;
};

}  // namespace tp
