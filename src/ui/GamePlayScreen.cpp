#include "ui/GamePlayScreen.h"

#include "platform/ui/Text.h"
#include "profile/UserProfile.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "ui/ButtonSound.h"

namespace tp {

namespace {
bool IsGameStart() {
  UserProfile* profile = UserProfile::Instance();
  return profile && profile->IsGameStart;
}
}  // namespace

void GamePlayScreen::OnEnable() {
  if (GamePlay* game = GamePlay::Instance()) {
    game->SetHealthOnStart();
    game->ResetStarPanel();
    if (SceneObject* restart = Button_Restart.Get()) restart->SetActive(game->IsUseJoyStick);
  }
  GameEvents::ScreenShown.Raise(ScreenKind::InLevel);
}

std::string GamePlayScreen::ActivePowersText() {
  const GamePlay* game = GamePlay::Instance();
  if (!game) return {};
  std::string shown;
  int count = 0;
  for (int id : game->ActivePowers) {
    // The power's name is its description up to the colon.
    std::string name = "Power " + std::to_string(id);
    for (const PowerData& p : UserProfile::PowerDetails())
      if (p._powerId == id && !p._powerDesc.empty()) name = p._powerDesc.substr(0, p._powerDesc.find(':'));
    if (id == GamePlay::SharkShield && game->SharkEscapesLeft <= 0) name += " (used)";
    // Two to a line, so the line stays clear of the buttons at the screen's side.
    if (!shown.empty()) shown += count % 2 == 0 ? "\n" : "  \u00B7  ";
    shown += name;
    ++count;
  }
  return shown;
}

void GamePlayScreen::Update() {
  Text* label = Text_ActivePowers.Get();
  if (!label) return;
  std::string shown = ActivePowersText();
  if (label->text != shown) label->text.swap(shown);
}

void GamePlayScreen::OnRestartButtonPressed() {
  GamePlay* game = GamePlay::Instance();
  // Only once the joystick jump-in is over; never in path mode. Ignored presses are silent.
  if (!game || !IsGameStart() || !game->isJumpCompleted) return;
  PlayButtonSound();
  UserProfile::Instance()->IsGameStart = false;
  game->RestartLevel();
}

void GamePlayScreen::ResetPath() {
  GamePlay* game = GamePlay::Instance();
  if (!game || !IsGameStart()) return;
  PlayButtonSound();
  game->ResetPathClicked();
}

}  // namespace tp
