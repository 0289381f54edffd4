#include "platform/core/Layers.h"

#include <array>

namespace tp {
namespace {
constexpr std::array<std::pair<std::string_view, int>, 8> kLayers{{
    {"Default", Layers::Default},
    {"Ignore Raycast", Layers::IgnoreRaycast},
    {"Water", Layers::Water},
    {"UI", Layers::UI},
    {"ColliderCube", Layers::ColliderCube},
    {"Player", Layers::Player},
    {"Animals", Layers::Animals},
    {"Walls", Layers::Walls},
}};
}  // namespace

std::optional<int> Layers::NameToLayer(std::string_view name) {
  for (auto& [n, i] : kLayers)
    if (n == name) return i;
  return std::nullopt;
}

std::string Layers::LayerToName(int layer) {
  for (auto& [n, i] : kLayers)
    if (i == layer) return std::string(n);
  return "Layer " + std::to_string(layer);
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names)
    if (auto l = NameToLayer(n)) m |= 1u << *l;
  return m;
}

}  // namespace tp
