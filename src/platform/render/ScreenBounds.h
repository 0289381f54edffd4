#pragma once
#include "platform/core/MathTypes.h"

namespace tp {

class Camera;
class SceneObject;

// A rectangle of the screen in pixels, origin bottom-left; empty when nothing was projected.
struct ScreenBox {
  Vec2 min{0, 0}, max{0, 0};
  bool empty = true;

  void Add(Vec2 p);
  bool Overlaps(const ScreenBox& other) const;
  ScreenBox Grown(float pixels) const;
};

// What the meshes and skinned parts drawn under `root` (it and its active children) cover on
// the screen as `camera` shows them: the projection of each shape's local box. Parts behind
// the camera are left out.
ScreenBox ProjectedBounds(const Camera& camera, const SceneObject& root);

}  // namespace tp
