#pragma once

namespace tp {

// Field and method tables of the interface widgets.
void RegisterUiTypes();

}  // namespace tp
