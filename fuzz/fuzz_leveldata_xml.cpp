// A deciphered level data file of any content: the profile loads it or restores it from the
// template; the level list is read; never crashes.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/DataEncryptor.h"
#include "profile/UserProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tp::fuzz::QuietGameOnce();
  tp::Engine engine{std::make_shared<tp::AssetDatabase>()};
  tp::HeadlessPlatform platform(engine);
  engine.Assets().SetRoot(TIDEPATH_FUZZ_ASSETS);
  tp::UserProfile::ResetClassMembers();
  platform.Prefs().SetInt("LevelUpdate_1", 1);  // the stored file is read, not refreshed
  (void)platform.Files().WriteAll(tp::UserProfile::LevelDataXMLName,
                                  tp::DataEncryptor::Encrypt(std::string(reinterpret_cast<const char*>(data), size)));
  engine.CreateObject("Profile")->AddComponent<tp::UserProfile>();
  size_t objects = 0;
  for (const tp::LevelData& level : tp::UserProfile::LevelDetails()) objects += level.List_LevelObjectID.size();
  (void)objects;
  tp::UserProfile::ResetClassMembers();
  return 0;
}
