#pragma once
#include <vector>

#include "platform/render/MeshShape.h"
#include "platform/render/Renderer.h"

namespace tp {

// A character mesh made of built-in shapes, each bound to a bone (a transform of the
// character's skeleton), so the character moves as its animator moves the bones. The
// whole character is drawn with one material: its main texture is the dress.
class SkinnedMeshRenderer : public Renderer {
 public:
  struct Part {
    Handle<Transform> bone;  // empty: the renderer's own transform
    MeshShape shape = MeshShape::Capsule;
    Vec3 offset{0, 0, 0};    // in the bone's local space
    Vec3 rotation{0, 0, 0};  // Euler degrees, in the bone's local space
    Vec3 size{1, 1, 1};      // scale of the built-in shape
    static void ReflectRecord(RecordBuilder<Part>& b) {
      b.Field("bone", &Part::bone)
          .Field("shape", &Part::shape)
          .Field("offset", &Part::offset)
          .Field("rotation", &Part::rotation)
          .Field("size", &Part::size);
    }
  };
  std::vector<Part> parts;

  RenderKind Kind() const override { return RenderKind::SkinnedMesh; }
  // The part's mesh space to world space, from its bone's pose now.
  Mat4 PartMatrix(const Part& part) const;
};

}  // namespace tp
