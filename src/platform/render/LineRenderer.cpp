#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/core/Log.h"

namespace tp {

void LineRenderer::SetPositionCount(int count) {
  positions.resize(static_cast<size_t>(count < 0 ? 0 : count), Vec3{0});
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("LineRenderer on \"" + GetSceneObject().Path() + "\": SetPosition(" + std::to_string(index) +
               ") outside its " + std::to_string(PositionCount()) + " positions; set positionCount first");
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vec3{0};
  return positions[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  const Transform& t = GetTransform();
  for (const Vec3& p : positions) out.push_back(t.TransformPoint(p));
  return out;
}

}  // namespace tp
