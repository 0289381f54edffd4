#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tp {

// Named layers, as the content refers to them. Up to 32; the index is the bit of a mask.
class Layers {
 public:
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int ColliderCube = 8;
  static constexpr int Player = 9;
  static constexpr int Animals = 10;
  static constexpr int Walls = 11;

  static std::optional<int> NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static uint32_t Mask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t Everything = 0xFFFFFFFFu;
};

}  // namespace tp
