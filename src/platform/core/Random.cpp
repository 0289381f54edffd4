#include "platform/core/Random.h"

namespace tp {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 gen{0x71DEBA7Eull};
  return gen;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Inclusive of both ends: draw on a 2^24 grid over [0, 1].
  uint64_t r = Engine()() >> 40;
  float t = static_cast<float>(r) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * t;
}

}  // namespace tp
