/*
 * Reads the size from the current engine's devices at each call, uncached.
 */
#include "platform/render/Screen.h"

#include "platform/core/Engine.h"

namespace tp {

int Screen::Width() { return Engine::Current().GetDevices().screen.width; }
int Screen::Height() { return Engine::Current().GetDevices().screen.height; }

}  // namespace tp
