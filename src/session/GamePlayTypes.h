#pragma once

namespace tp {

// Registers the level session's component types (GamePlay, LevelManager, followers,
// camera, joystick mover, ScreenContainer). Called from RegisterAllTypes.
void RegisterSessionTypes();

}  // namespace tp
