#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"

namespace tp {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
};

// The built-in shapes, sized like the usual editor primitives: a unit box, a sphere of
// diameter 1, capsule and cylinder 2 tall with radius 0.5, a cone 1 tall, a 10 x 10 plane
// facing +y and a unit quad facing -z. All centred on the origin (the plane at y = 0).
class GlShapes {
 public:
  static MeshData Box();
  static MeshData Sphere(int segments = 24, int rings = 16);
  static MeshData Capsule(int segments = 24, int rings = 16);
  static MeshData Cylinder(int segments = 24);
  static MeshData Cone(int segments = 24);
  static MeshData Plane();
  static MeshData Quad();
  // How a closed convex mesh's triangles turn: +1 when every one's normal by the right-hand
  // rule points away from the middle, -1 when every one points to it, 0 when they differ or
  // the mesh is flat (its back faces can then show, and none may be culled).
  static int Winding(const MeshData& mesh);
};

}  // namespace tp
