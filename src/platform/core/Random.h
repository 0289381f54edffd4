#pragma once
#include <cstdint>
#include <random>

namespace tp {

// The one shared generator; Seed makes a run repeatable.
class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int min, int maxExclusive);  // min when the range is empty
  static float Range(float min, float max);     // both ends included
  static float Value() { return Range(0.0f, 1.0f); }
  static std::mt19937_64& Engine();
};

}  // namespace tp
