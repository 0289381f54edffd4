#pragma once

namespace tp {

// Registers the level session's component types (GamePlay, LevelManager, followers,
// camera, joystick mover, the swimmer's contact and trailing components). Called from
// RegisterAllTypes.
void RegisterSessionTypes();

}  // namespace tp
