#pragma once

namespace tp {

// Registers the engine's own component types (colliders, cameras, renderers, UI, ...).
void RegisterEngineTypes();

}  // namespace tp
