#include "platform/ui/UiTypes.h"

namespace tp {

void RegisterUiTypes() {}

}  // namespace tp
