#pragma once
#include "platform/core/Component.h"

namespace tp {

// Scene marker for the input method; it has no behaviour. The play mode itself is
// GamePlay's IsUseJoyStick / IsObjectOutSideWater (or GamePlay::ModeOverride).
class InputMethodController : public Component {};

}  // namespace tp
