#pragma once
#include "platform/render/MeshShape.h"
#include "platform/render/Renderer.h"

namespace tp {

// One built-in mesh drawn with the object's world transform (see MeshShape for sizes).
class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;
  // A see-through sheet of one colour over what lies behind it (the water seen through its
  // surface): the renderer may fold it into the pixels behind it instead of drawing a pass
  // over them. Only an untextured quad is folded; anything else is drawn as it is.
  bool veil = false;

  RenderKind Kind() const override { return RenderKind::Mesh; }
  // Local (mesh) space to world space.
  Mat4 ModelMatrix() const { return GetTransform().LocalToWorld(); }
};

}  // namespace tp
