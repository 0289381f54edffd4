#pragma once

namespace tp {

// The game's own layers, beside the engine's four (Layers::Default and so on). The content
// names them: "ColliderCube" (the drawing surface), "Player", "Animals" and "Walls".
struct GameLayers {
  static constexpr int ColliderCube = 8;
  static constexpr int Player = 9;
  static constexpr int Animals = 10;
  static constexpr int Walls = 11;

  // Names the layers and sets which of them meet in trigger contacts, for every engine made
  // after it. Called with the component types, before any scene loads. Idempotent.
  static void Register();
};

}  // namespace tp
