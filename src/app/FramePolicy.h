#pragma once

namespace tp {

// What the game's screens need from the frame rate.
namespace FramePolicy {
// True while a menu or result screen is shown and no level is in play or starting: the sea
// behind it moves slowly, so the window may rest at a lower rate (SdlBackendOptions::restFps).
bool MenuAtRest();
}  // namespace FramePolicy

}  // namespace tp
