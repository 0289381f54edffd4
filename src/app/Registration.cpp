#include "app/Registration.h"

#include "platform/EngineTypes.h"

namespace tp {

void RegisterAllTypes() {
  RegisterEngineTypes();
  // Game component types.
}

}  // namespace tp
