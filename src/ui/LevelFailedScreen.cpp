/*
 * Shows the outcome of a failed level and holds the player there for a second before Retry
 * appears. OnEnable picks the defeat pose and the hint from the session's flags, then schedules
 * the button by name. Retry, Home and the back button all end in the same GamePlay call, which
 * moves the session on.
 */
#include "ui/LevelFailedScreen.h"

#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "profile/UserProfile.h"
#include "services/GameAnalyticsManager.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "ui/ButtonSound.h"
#include "ui/DisplayAnimation.h"
#include "ui/EquippedCharacter.h"

namespace tp {

void LevelFailedScreen::OnEnable() {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->SendLevelFailEvent(UserProfile::UserCurrentLevel());
  if (SceneObject* retry = Button_Retry.Get()) retry->SetActive(false);
  if (Animator* shown = ShowEquippedCharacter(Characters.Get())) My_Animator = shown;
  SetAnimatorIndex(My_Animator.Get(), RandomDefeat());
  // A level fails by the shark's sink or by running out of breath; breath that ran out in
  // the octopus's arms is the octopus's doing.
  if (Text* hint = Text_Hint.Get()) {
    // The shark is tested first, so it wins when both flags are set. With neither flag, or without
    // a session, the hint falls back to running out of breath.
    const GamePlay* game = GamePlay::Instance();
    hint->text = game && game->isCaughtByShark   ? kSharkText
                 : game && game->CaughtByOctopus ? kOctopusText
                                                 : kOutOfBreathText;
  }
  Invoke("EnableNextButton", 1);
  GameEvents::ScreenShown.Raise(ScreenKind::LevelFailed);
}

void LevelFailedScreen::OnDisable() { UserProfile::AddCoins(coinValue); }

void LevelFailedScreen::Update() {
  if (!UiEvents::BackPressed()) return;
  // Retry's visibility is the gate: back does nothing during the first second, just as there is no
  // button to tap.
  if (SceneObject* retry = Button_Retry.Get(); retry && retry->ActiveInHierarchy()) OnHomeButtonPressed();
}

void LevelFailedScreen::EnableNextButton() {
  if (SceneObject* retry = Button_Retry.Get()) retry->SetActive(true);
}

void LevelFailedScreen::OnRetryButtonPressed() {
  PlayButtonSound();
  if (GamePlay* game = GamePlay::Instance()) game->OnNextbuttonPressed();
}

void LevelFailedScreen::OnHomeButtonPressed() { OnRetryButtonPressed(); }

}  // namespace tp
