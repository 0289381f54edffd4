// Deciphered user data of any content: the profile loads it or falls back; never crashes.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "UserDataLoad.h"
#include "profile/DataEncryptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tp::fuzz::QuietGameOnce();
  // A well-enciphered file of any XML.
  tp::fuzz::LoadUserDataWith(tp::DataEncryptor::Encrypt(std::string(reinterpret_cast<const char*>(data), size)));
  return 0;
}
