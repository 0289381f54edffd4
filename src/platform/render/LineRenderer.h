#pragma once
#include <vector>

#include "platform/render/Renderer.h"

namespace tp {

// A polyline through `positions`, drawn as a flat strip `width` world units wide that faces
// the camera, in the material's colour. With useWorldSpace the positions are world points;
// otherwise they are in the object's local space.
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  float width = 0.1f;
  bool useWorldSpace = true;
  bool loop = false;  // closes the line back to its first point

  RenderKind Kind() const override { return RenderKind::Line; }

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // New points start at (0, 0, 0); dropping points keeps the first ones. Negative counts as 0.
  void SetPositionCount(int count);
  // An index outside 0..count-1 is reported and ignored.
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& points) { positions = points; }
  // The points in world space, whatever useWorldSpace says.
  std::vector<Vec3> WorldPositions() const;
  // The same into `out`, whose storage is kept (drawing each frame allocates nothing).
  void WorldPositions(std::vector<Vec3>& out) const;
};

}  // namespace tp
