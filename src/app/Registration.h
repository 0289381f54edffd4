#pragma once

namespace tp {

// Registers the table of every component type, engine and game, and the game's layers
// with their contact matrix (GameLayers). Idempotent.
void RegisterAllTypes();

}  // namespace tp
