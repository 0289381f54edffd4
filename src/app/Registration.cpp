#include "app/Registration.h"

#include "hazards/HazardsTypes.h"
#include "platform/EngineTypes.h"
#include "services/ServicesTypes.h"

namespace tp {

void RegisterAllTypes() {
  RegisterEngineTypes();
  // Game component types.
  RegisterServicesTypes();
  RegisterHazardsTypes();
}

}  // namespace tp
