#include "platform/render/MeshShape.h"

#include <array>

namespace tp {
namespace {
constexpr std::array<const char*, 7> kNames = {"box", "sphere", "capsule", "cylinder", "cone", "plane", "quad"};
}

const char* MeshShapeName(MeshShape s) { return kNames[static_cast<size_t>(s)]; }

Status FieldCodec<MeshShape>::Load(MeshShape& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string name = j.get<std::string>();
    for (size_t i = 0; i < kNames.size(); ++i)
      if (name == kNames[i]) {
        out = static_cast<MeshShape>(i);
        return {};
      }
  }
  return ctx.Fail("expected a shape name: box, sphere, capsule, cylinder, cone, plane or quad");
}

}  // namespace tp
