// The stored user-data file as any bytes (Base64, cipher and XML all damaged): the profile
// loads it or falls back; never crashes.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "UserDataLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tp::fuzz::QuietGameOnce();
  tp::fuzz::LoadUserDataWith(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
