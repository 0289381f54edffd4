#pragma once
#include <cstdint>
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Layers.h"

namespace tp {

// A set of layers, one bit per layer. In a prefab it is either a number (-1 for every
// layer) or a list of layer names: "cullingMask": ["Default", "UI"].
struct LayerMask {
  uint32_t value = Layers::Everything;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

template <>
struct FieldCodec<LayerMask> {
  static Status Load(LayerMask& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      long long v = j.get<long long>();
      if (v < -1 || v > 0xFFFFFFFFll) return ctx.Fail("layer mask out of range (use -1 for every layer)");
      out.value = v == -1 ? Layers::Everything : static_cast<uint32_t>(v);
      return {};
    }
    if (!j.is_array())
      return ctx.Fail(std::string("expected a layer mask (number or list of layer names), found ") +
                      detail::JsonKind(j));
    uint32_t mask = 0;
    for (const auto& name : j) {
      if (!name.is_string()) return ctx.Fail("expected a layer name in the layer list");
      auto layer = Layers::NameToLayer(name.get<std::string>());
      if (!layer) return ctx.Fail("unknown layer \"" + name.get<std::string>() + "\"");
      mask |= 1u << *layer;
    }
    out.value = mask;
    return {};
  }
  static void Remap(LayerMask&, const RemapTable&) {}
};

}  // namespace tp
