#pragma once
#include "platform/render/MeshShape.h"
#include "platform/render/Renderer.h"

namespace tp {

// One built-in mesh drawn with the object's world transform (see MeshShape for sizes).
class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;

  RenderKind Kind() const override { return RenderKind::Mesh; }
  // Local (mesh) space to world space.
  Mat4 ModelMatrix() const { return GetTransform().LocalToWorld(); }
};

}  // namespace tp
