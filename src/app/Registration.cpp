#include "app/Registration.h"

#include "app/DemoSolution.h"
#include "hazards/HazardsTypes.h"
#include "platform/EngineTypes.h"
#include "profile/ProfileTypes.h"
#include "services/ServicesTypes.h"
#include "session/GameLayers.h"
#include "session/GamePlayTypes.h"
#include "ui/UiTypes.h"

namespace tp {

void RegisterAllTypes() {
  // The layer names come first: prefabs and layer masks name them.
  GameLayers::Register();
  RegisterEngineTypes();
  // Game component types.
  RegisterServicesTypes();
  RegisterHazardsTypes();
  RegisterProfileTypes();
  RegisterSessionTypes();
  RegisterGameUiTypes();
  DemoSolution::Register();
}

}  // namespace tp
