#pragma once
#include <string>

namespace tp {

// One power: how many the player holds and what it costs in the store.
struct PowerData {
  PowerData() = default;
  PowerData(int powerId, int powerCount, std::string powerDesc, int powerValue)
      : _powerId(powerId), _powerCount(powerCount), _powerDesc(std::move(powerDesc)), _powerValue(powerValue) {}

  int _powerId = 0;
  int _powerCount = 0;
  std::string _powerDesc;
  int _powerValue = 0;  // price in coins

  friend bool operator==(const PowerData&, const PowerData&) = default;
};

}  // namespace tp
