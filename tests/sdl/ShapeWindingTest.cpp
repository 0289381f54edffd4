// Opaque closed shapes leave out their far side; only a shape whose every triangle turns the
// same way may, or a side of it would vanish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gl/GlShapes.h"

namespace tp {
namespace {

MeshData Reversed(MeshData m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
  return m;
}

// One triangle from the middle of the list (away from the poles' slivers) turned round.
MeshData OneFaceTurned(MeshData m) {
  const size_t at = m.indices.size() / 6 * 3;
  std::swap(m.indices[at + 1], m.indices[at + 2]);
  return m;
}

TEST(ShapeWinding, OnlyShapesThatTurnAllOneWayCount) {
  struct Case {
    const char* what;
    MeshData mesh;
    int winding;
  };
  const Case cases[] = {
      {"box", GlShapes::Box(), 1},
      {"sphere", GlShapes::Sphere(), 1},
      {"the coarsest sphere, slivers at its poles", GlShapes::Sphere(8, 6), 1},
      {"capsule", GlShapes::Capsule(), 1},
      {"cone", GlShapes::Cone(), 1},
      {"a box wound the other way", Reversed(GlShapes::Box()), -1},
      {"a sphere with one triangle turned", OneFaceTurned(GlShapes::Sphere()), 0},
      {"plane: flat, both sides show", GlShapes::Plane(), 0},
      {"quad: flat, both sides show", GlShapes::Quad(), 0},
      {"nothing", MeshData{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GlShapes::Winding(c.mesh), c.winding) << c.what;
}

}  // namespace
}  // namespace tp
