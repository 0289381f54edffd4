#include "ui/StartScreen.h"

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "ui/ButtonSound.h"
#include "ui/PowerCountUpdater.h"
#include "ui/PowerUnlockRule.h"
#include "ui/ScreenContainer.h"

namespace tp {

void StartScreen::Start() {
  // Without a profile the field keeps the text the scene gave it.
  if (UserProfile::Instance()) SetPlayerName();
  // Powers the saved level has reached are open, even when the game was closed on the result
  // screen of the level that reached it.
  PowerUnlockRule::Apply();
  // Told once: the profile hands its notice out a single time.
  UserProfile* profile = UserProfile::Instance();
  std::string notice = profile ? profile->TakeStartupNotice() : std::string();
  if (SceneObject* box = Notice.Get()) {
    if (Text* label = Text_Notice.Get(); label && !notice.empty()) label->text = notice;
    box->SetActive(!notice.empty());
  }
}

void StartScreen::OnNoticeOkButtonPressed() {
  PlayButtonSound();
  if (SceneObject* box = Notice.Get()) box->SetActive(false);
}

void StartScreen::OnEnable() { GameEvents::ScreenShown.Raise(ScreenKind::Start); }

namespace {
constexpr const char* kPlayerNameKey = "PlayerName";

// The name in use when the field is left empty: shown greyed where the typing goes.
void ShowNameInPlaceholder(InputField& field, const std::string& name) {
  if (Text* placeholder = field.placeholder.Get()) placeholder->text = name;
}
}  // namespace

void StartScreen::SetPlayerName() {
  UserProfile* profile = UserProfile::Instance();
  InputField* field = PlayerNameField.Get();
  if (!profile || !field) return;
  // A name the player never typed is only the default: it stands as the placeholder, so the
  // first keys typed start a name instead of running on after "Player".
  const IPreferences* prefs = Engine::Current().GetDevices().prefs;
  const bool ownName = prefs && prefs->HasKey(kPlayerNameKey);
  ShowNameInPlaceholder(*field, profile->PlayerName);
  field->SetText(ownName ? profile->PlayerName : std::string());
}

void StartScreen::OnEndEditPlayerName(InputField* field) {
  if (!field || field->GetText().empty()) return;
  if (UserProfile* profile = UserProfile::Instance()) profile->PlayerName = field->GetText();
  if (IPreferences* prefs = Engine::Current().GetDevices().prefs) prefs->SetString(kPlayerNameKey, field->GetText());
  ShowNameInPlaceholder(*field, field->GetText());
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

void StartScreen::OnPowerButtonPressed(int powerId) {
  GamePlay* game = GamePlay::Instance();
  if (!game || !game->TogglePowerChoice(powerId)) return;
  PlayButtonSound();
  std::vector<PowerCountUpdater*> counters;
  GetSceneObject().GetComponentsInChildren(counters, true);
  for (PowerCountUpdater* counter : counters) counter->ShowChoice();
}

void StartScreen::OnMapButtonPressed() {
  PlayButtonSound();
  if (ScreenContainer* screens = ScreenContainer::Instance())
    if (SceneObject* s = screens->LevelMapScreen.Get()) s->SetActive(true);
}

void StartScreen::OnStoreButtonPressed() {
  PlayButtonSound();
  if (ScreenContainer* screens = ScreenContainer::Instance())
    if (SceneObject* s = screens->StoreScreen.Get()) s->SetActive(true);
}

}  // namespace tp
