/*
 * Fills in the closing message from the profile's totals when the screen opens, then waits for the
 * button or the back key to hide it. Hiding is all it does on leaving; it starts no level and
 * opens no other screen.
 */
#include "ui/SeaDoneScreen.h"

#include <string>

#include "platform/assets/TypeBuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "profile/UserProfile.h"
#include "session/GameEvents.h"
#include "ui/ButtonSound.h"

namespace tp {

void SeaDoneScreen::OnEnable() {
  // The text is built once per opening, and without a profile its numbers read 0. The maximum is
  // stars per level times levels, so at 3 stars 20 levels make 60.
  if (Text* label = Text_Stars.Get()) {
    const UserProfile* profile = UserProfile::Instance();
    const int levels = profile ? profile->TotalLevels : 0;
    const int stars = profile ? profile->TotalBestStars() : 0;
    label->text = "You swam all " + std::to_string(levels) + " levels and earned " + std::to_string(stars) + " of " +
                  std::to_string(UserProfile::kMaxStarsPerLevel * levels) + " stars.";
  }
  GameEvents::ScreenShown.Raise(ScreenKind::SeaDone);
}

void SeaDoneScreen::Update() {
  if (UiEvents::BackPressed()) OnContinueButtonPressed();
}

void SeaDoneScreen::OnContinueButtonPressed() {
  PlayButtonSound();
  GetSceneObject().SetActive(false);
}

void SeaDoneScreen::Register() {
  TypeBuilder<SeaDoneScreen>("SeaDoneScreen")
      .Field("Text_Stars", &SeaDoneScreen::Text_Stars)
      .Method("OnContinueButtonPressed", &SeaDoneScreen::OnContinueButtonPressed)
      .Register();
}

}  // namespace tp
