/*
 * Polls the profile each frame for a pending save failure and opens a panel that stays until OK is
 * tapped. Without a profile nothing happens.
 */
#include "ui/SaveFailedNotice.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/ui/Text.h"
#include "profile/UserProfile.h"
#include "ui/ButtonSound.h"

namespace tp {

void SaveFailedNotice::Update() {
  UserProfile* profile = UserProfile::Instance();
  // This asks every frame, so a single true answer must be enough to open the panel; the later
  // false ones leave it open.
  if (!profile || !profile->TakeSaveFailureNotice()) return;
  if (Text* label = Text_Message.Get()) label->text = kMessage;
  if (SceneObject* panel = Panel.Get()) panel->SetActive(true);
}

void SaveFailedNotice::OnOkButtonPressed() {
  PlayButtonSound();
  if (SceneObject* panel = Panel.Get()) panel->SetActive(false);
}

void SaveFailedNotice::Register() {
  TypeBuilder<SaveFailedNotice>("SaveFailedNotice")
      .Field("Panel", &SaveFailedNotice::Panel)
      .Field("Text_Message", &SaveFailedNotice::Text_Message)
      .Method("OnOkButtonPressed", &SaveFailedNotice::OnOkButtonPressed)
      .Register();
}

}  // namespace tp
