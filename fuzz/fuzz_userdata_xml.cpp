// Deciphered user data of any content: the profile loads it or falls back; never crashes.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/DataEncryptor.h"
#include "profile/UserProfile.h"

namespace {
void LoadWith(const std::string& stored) {
  tp::Engine engine;
  tp::HeadlessPlatform platform(engine);
  engine.Assets().SetRoot(TIDEPATH_FUZZ_ASSETS);
  tp::UserProfile::ResetClassMembers();
  (void)platform.Files().WriteAll(tp::UserProfile::userDataXMLName, stored);
  auto* profile = engine.CreateObject("Profile")->AddComponent<tp::UserProfile>();
  profile->GetOwenedDressIDs();
  profile->UpdateDressID(2);
  tp::UserProfile::AddCoins(5);
  profile->GetPowerCount(1);
  profile->SetPowerCount(1, 3);
  tp::UserProfile::ResetClassMembers();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tp::fuzz::QuietGameOnce();
  std::string xml(reinterpret_cast<const char*>(data), size);
#ifdef TIDEPATH_FUZZ_WHOLE_FILE
  LoadWith(xml);  // the raw bytes are the stored file: Base64 + cipher + XML
#else
  LoadWith(tp::DataEncryptor::Encrypt(xml));  // a well-enciphered file of any XML
#endif
  return 0;
}
