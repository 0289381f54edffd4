#include "services/BuildSettings.h"

namespace tp {

std::string_view BuildSettings::StoreUrl() { return TIDEPATH_STORE_URL; }
std::string_view BuildSettings::SupportEmail() { return TIDEPATH_SUPPORT_EMAIL; }

}  // namespace tp
