#include "services/GAMopubIntegration.h"

namespace tp {

void GAMopubIntegration::ListenForImpressions(const std::function<void(std::string)>&) {}

}  // namespace tp
