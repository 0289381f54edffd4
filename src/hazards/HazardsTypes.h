#pragma once

namespace tp {

// Field and method tables of the sea-hazard components.
void RegisterHazardsTypes();

}  // namespace tp
