#pragma once

namespace tp {

// Registers the tables of the profile's component types.
void RegisterProfileTypes();

}  // namespace tp
