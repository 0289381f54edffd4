#include "platform/EngineTypes.h"

namespace tp {

void RegisterEngineTypes() {
  // Engine component types register here as they are added.
}

}  // namespace tp
