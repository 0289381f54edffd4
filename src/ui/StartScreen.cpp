#include "ui/StartScreen.h"

#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "session/GameEvents.h"
#include "ui/ButtonSound.h"
#include "ui/ScreenContainer.h"

namespace tp {

void StartScreen::Start() {
  // Without a profile the field keeps the text the scene gave it.
  if (UserProfile::Instance()) SetPlayerName();
}

void StartScreen::OnEnable() { GameEvents::ScreenShown.Raise(ScreenKind::Start); }

void StartScreen::SetPlayerName() {
  UserProfile* profile = UserProfile::Instance();
  InputField* field = PlayerNameField.Get();
  if (profile && field) field->SetText(profile->PlayerName);
}

void StartScreen::OnEndEditPlayerName(InputField* field) {
  if (!field || field->GetText().empty()) return;
  if (UserProfile* profile = UserProfile::Instance()) profile->PlayerName = field->GetText();
  if (IPreferences* prefs = Engine::Current().GetDevices().prefs) prefs->SetString("PlayerName", field->GetText());
}

void StartScreen::OnStartButtonPressed() {
  PlayButtonSound();
  if (ScreenContainer* screens = ScreenContainer::Instance()) screens->OnStartButtonPressed();
}

void StartScreen::OnSettingButtonPressed() {
  PlayButtonSound();
  if (ScreenContainer* screens = ScreenContainer::Instance())
    if (SceneObject* s = screens->SettingScreen.Get()) s->SetActive(true);
}

void StartScreen::OnStoreButtonPressed() {
  PlayButtonSound();
  if (ScreenContainer* screens = ScreenContainer::Instance())
    if (SceneObject* s = screens->StoreScreen.Get()) s->SetActive(true);
}

}  // namespace tp
