#pragma once
// The user-data harnesses' one step: a profile made over `stored` as its saved file, then
// the calls that read and change it.
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/UserProfile.h"

namespace tp::fuzz {

inline void LoadUserDataWith(const std::string& stored) {
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform(engine);
  engine.Assets().SetRoot(TIDEPATH_FUZZ_ASSETS);
  UserProfile::ResetClassMembers();
  (void)platform.Files().WriteAll(UserProfile::userDataXMLName, stored);
  auto* profile = engine.CreateObject("Profile")->AddComponent<UserProfile>();
  profile->GetOwenedDressIDs();
  profile->UpdateDressID(2);
  UserProfile::AddCoins(5);
  profile->GetPowerCount(1);
  profile->SetPowerCount(1, 3);
  profile->TotalBestStars();
  profile->RecordBestStars(2, 3);
  if (profile->BeginReplay(1)) profile->EndReplay();
  UserProfile::ResetClassMembers();
}

}  // namespace tp::fuzz
