#pragma once
// Set-up shared by the harnesses that build a game profile.
#include <string_view>

#include "app/Registration.h"
#include "platform/core/Log.h"

namespace tp::fuzz {

// Once per process: no log output (the inputs are damaged on purpose) and every component
// type registered.
inline void QuietGameOnce() {
  static const bool once = [] {
    Log::SetSink([](LogLevel, std::string_view) {});
    RegisterAllTypes();
    return true;
  }();
  (void)once;
}

}  // namespace tp::fuzz
