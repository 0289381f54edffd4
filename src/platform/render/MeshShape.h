#pragma once
#include "platform/assets/FieldCodec.h"

namespace tp {

// Built-in meshes, all centred on the object's origin, in its local units before scale:
// Box 1 x 1 x 1; Sphere diameter 1; Capsule and Cylinder radius 0.5, height 2 along y;
// Cone base radius 0.5 at y = -0.5, tip at y = +0.5; Plane 10 x 10 in the xz plane facing +y;
// Quad 1 x 1 in the xy plane facing -z (towards a camera looking along +z).
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

const char* MeshShapeName(MeshShape s);

// Written by name in prefabs: "box", "sphere", "capsule", "cylinder", "cone", "plane", "quad".
template <>
struct FieldCodec<MeshShape> {
  static Status Load(MeshShape& out, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(MeshShape&, const RemapTable&) {}
};

}  // namespace tp
