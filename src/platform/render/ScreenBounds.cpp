#include "platform/render/ScreenBounds.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShape.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace tp {

void ScreenBox::Add(Vec2 p) {
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  min = glm::min(min, p);
  max = glm::max(max, p);
}

bool ScreenBox::Overlaps(const ScreenBox& o) const {
  return !empty && !o.empty && min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
}

ScreenBox ScreenBox::Grown(float pixels) const {
  ScreenBox b = *this;
  if (!b.empty) {
    b.min -= Vec2(pixels);
    b.max += Vec2(pixels);
  }
  return b;
}

namespace {
// Half the size of each built-in shape's local box (see MeshShape.h).
Vec3 HalfExtents(MeshShape shape) {
  switch (shape) {
    case MeshShape::Capsule:
    case MeshShape::Cylinder:
      return {0.5f, 1.0f, 0.5f};
    case MeshShape::Plane:
      return {5.0f, 0.0f, 5.0f};
    case MeshShape::Quad:
      return {0.5f, 0.5f, 0.0f};
    default:
      return {0.5f, 0.5f, 0.5f};
  }
}

void AddShape(ScreenBox& box, const Camera& camera, MeshShape shape, const Mat4& model) {
  const Vec3 h = HalfExtents(shape);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local((corner & 1) ? h.x : -h.x, (corner & 2) ? h.y : -h.y, (corner & 4) ? h.z : -h.z);
    const Vec3 p = camera.WorldToScreenPoint(Vec3(model * Vec4(local, 1)));
    if (p.z > camera.nearClipPlane) box.Add(Vec2(p));
  }
}

void AddObject(ScreenBox& box, const Camera& camera, const SceneObject& o) {
  if (!o.ActiveInHierarchy()) return;
  for (const auto& c : o.Components()) {
    if (!c->Enabled()) continue;
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c.get())) {
      AddShape(box, camera, mesh->shape, mesh->ModelMatrix());
    } else if (const auto* skin = dynamic_cast<const SkinnedMeshRenderer*>(c.get())) {
      for (const SkinnedMeshRenderer::Part& part : skin->parts)
        AddShape(box, camera, part.shape, skin->PartMatrix(part));
    }
  }
  for (const auto& child : o.Children()) AddObject(box, camera, *child);
}
}  // namespace

ScreenBox ProjectedBounds(const Camera& camera, const SceneObject& root) {
  ScreenBox box;
  AddObject(box, camera, root);
  return box;
}

}  // namespace tp
