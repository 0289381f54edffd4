#pragma once

namespace tp {

// Tables of the screen, store, counter, coin-fly and flyer components.
// (The engine's widget tables are platform/ui's RegisterUiTypes.)
void RegisterGameUiTypes();

}  // namespace tp
