#pragma once

namespace tp {

// Registers the table of every component type, engine and game. Idempotent.
void RegisterAllTypes();

}  // namespace tp
