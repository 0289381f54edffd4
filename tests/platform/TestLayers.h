#pragma once
#include "platform/core/Layers.h"

namespace tp::test {

// The engine tests' own layers, clear of the engine's four and of the game's, and their
// names for content that refers to them by name.
struct TestLayers {
  static constexpr int Pieces = 20;
  static constexpr int Walls = 21;
  static constexpr int Creatures = 22;
  static void Register() {
    Layers::Register("Test Pieces", Pieces);
    Layers::Register("Test Walls", Walls);
    Layers::Register("Test Creatures", Creatures);
  }
};

}  // namespace tp::test
