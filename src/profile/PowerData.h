#pragma once
#include <string>

namespace tp {

// One power: how many the player holds and what it costs in the store.
struct PowerData {
  PowerData() = default;
  PowerData(int powerId, int powerCount, std::string powerDesc, int powerValue, float powerSize = 0)
      : _powerId(powerId),
        _powerCount(powerCount),
        _powerDesc(std::move(powerDesc)),
        _powerValue(powerValue),
        _powerSize(powerSize) {}

  int _powerId = 0;
  int _powerCount = 0;
  std::string _powerDesc;
  int _powerValue = 0;  // price in coins
  // How strong the power is ("Size"): extra breath, escapes, bubble spacing or magnet
  // radius, by power; the description says the same number to the player.
  float _powerSize = 0;

  friend bool operator==(const PowerData&, const PowerData&) = default;
};

}  // namespace tp
