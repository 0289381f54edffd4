#include "platform/render/LineRenderer.h"

#include <algorithm>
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
  std::vector<Vec3> out;
  WorldPositions(out);
  return out;
}

void LineRenderer::WorldPositions(std::vector<Vec3>& out) const {
  out.clear();
  // One spare point (a loop closes on its first) and room to grow as a path is drawn.
  if (out.capacity() < positions.size() + 1) out.reserve(std::max(out.capacity() * 2, positions.size() + 1));
  if (useWorldSpace) {
    out.assign(positions.begin(), positions.end());
    return;
  }
  const Transform& t = GetTransform();
  for (const Vec3& p : positions) out.push_back(t.TransformPoint(p));
}

}  // namespace tp
