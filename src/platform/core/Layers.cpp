/*
 * Keeps one table of 32 names indexed by layer number, where an empty string marks a free slot.
 * Registration fills slots, and the lookups read that same table.
 */
#include "platform/core/Layers.h"

#include <array>

namespace tp {
namespace {
// Names are read while scenes load; they are all registered before that.
std::array<std::string, Layers::Count>& Names() {
  static std::array<std::string, Layers::Count> names = [] {
    std::array<std::string, Layers::Count> n;
    n[Layers::Default] = "Default";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::Water] = "Water";
    n[Layers::UI] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

bool Layers::Register(std::string_view name, int index) {
  if (name.empty() || index < 0 || index >= Count) return false;
  auto& names = Names();
  if (names[static_cast<size_t>(index)] == name) return true;
  // Tests the optional, not the number, so a name held by layer 0 still counts as taken.
  // Register("UI", 7) fails here because "UI" is found at 5.
  if (!names[static_cast<size_t>(index)].empty() || NameToLayer(name)) return false;
  names[static_cast<size_t>(index)] = std::string(name);
  return true;
}

std::optional<int> Layers::NameToLayer(std::string_view name) {
  // Without this, an empty name would match the first free slot.
  if (name.empty()) return std::nullopt;
  const auto& names = Names();
  for (int i = 0; i < Count; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return std::nullopt;
}

std::string Layers::LayerToName(int layer) {
  if (layer >= 0 && layer < Count && !Names()[static_cast<size_t>(layer)].empty())
    return Names()[static_cast<size_t>(layer)];
  return "Layer " + std::to_string(layer);
}

// Names without a layer add no bit; {"Water", "UI"} gives bits 4 and 5, 0x30.
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names)
    if (auto l = NameToLayer(n)) m |= 1u << *l;
  return m;
}

}  // namespace tp
