#include "app/Registration.h"

#include "hazards/HazardsTypes.h"
#include "platform/EngineTypes.h"

namespace tp {

void RegisterAllTypes() {
  RegisterEngineTypes();
  // Game component types.
  RegisterHazardsTypes();
}

}  // namespace tp
