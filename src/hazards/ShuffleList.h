#pragma once
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace tp {

// In-place shuffle drawing from the shared generator, so a seeded run repeats its patrols.
class ShuffleList {
 public:
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i + 1 < n; ++i) {
      const int j = Random::Range(i, n);
      std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
  }
};

}  // namespace tp
