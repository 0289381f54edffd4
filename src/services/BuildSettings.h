#pragma once
#include <string_view>

namespace tp {

// Values fixed by the build (see the CMake cache: TIDEPATH_STORE_URL, TIDEPATH_SUPPORT_EMAIL),
// never literals in game code. The save key is the profile's: DataEncryptor::SaveKey.
struct BuildSettings {
  static std::string_view StoreUrl();      // shared with screenshots
  static std::string_view SupportEmail();  // the only recipient of feedback mail
};

}  // namespace tp
