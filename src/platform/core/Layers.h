#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tp {

// Named layers, as the content refers to them. Up to 32; the index is the bit of a mask.
// The engine names four of its own; the program names the rest before any scene loads.
class Layers {
 public:
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Count = 32;

  // Names layer `index`. Naming the same pair again is fine; false (and nothing changes)
  // for an index outside 0..31, an empty name, or a name or index already paired otherwise.
  static bool Register(std::string_view name, int index);

  static std::optional<int> NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static uint32_t Mask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t Everything = 0xFFFFFFFFu;
};

}  // namespace tp
