#pragma once
#include <string_view>

namespace tp {

// Values fixed by the build (see the CMake cache: TIDEPATH_SAVE_KEY, TIDEPATH_STORE_URL,
// TIDEPATH_SUPPORT_EMAIL), never literals in game code.
struct BuildSettings {
  static std::string_view SaveKey();       // 32 decimal digits
  static std::string_view StoreUrl();      // shared with screenshots
  static std::string_view SupportEmail();  // the only recipient of feedback mail
};

}  // namespace tp
