#pragma once
// Failure messages that show animation states by their numbers, not as raw bytes.
#include <ostream>

#include "hazards/AnimationStates.h"
#include "ui/DisplayAnimation.h"

namespace tp {

inline void PrintTo(SwimmerAnimation s, std::ostream* os) { *os << "SwimmerAnimation " << static_cast<int>(s); }
inline void PrintTo(CreatureAnimation s, std::ostream* os) { *os << "CreatureAnimation " << static_cast<int>(s); }
inline void PrintTo(StoreAnimation s, std::ostream* os) { *os << "StoreAnimation " << static_cast<int>(s); }
inline void PrintTo(ResultAnimation s, std::ostream* os) { *os << "ResultAnimation " << static_cast<int>(s); }

}  // namespace tp
