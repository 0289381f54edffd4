#include "ui/GamePlayScreen.h"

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
