// The level start of the start button: loading cover for a second, then the in-level screen.
#include "profile/UserProfile.h"
#include "services/GameAnalyticsManager.h"
#include "session/GameEvents.h"
#include "session/GamePlay.h"
#include "ui/ScreenContainer.h"

namespace tp {

void ScreenContainer::OnStartButtonPressed() {
  if (SceneObject* s = StartScreen.Get()) s->SetActive(false);
  if (SceneObject* s = LoadingScreen.Get()) s->SetActive(true);
  GameEvents::ScreenShown.Raise(ScreenKind::Loading);
  Invoke("CloseLoadingScreen", 1);
}

void ScreenContainer::CloseLoadingScreen() {
  if (SceneObject* s = LoadingScreen.Get()) s->SetActive(false);
  if (SceneObject* s = GamePlayScreen.Get()) s->SetActive(true);
  // The only level-start event: a restart from the in-level screen sends none.
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->SendLevelStartEvent(UserProfile::UserCurrentLevel());
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  // Only this start spends powers; a restart keeps the ones already spent.
  game->SpendChosenPowers();
  game->ApplyLevelStartReset();
  game->StartCameraAnimation();
}

}  // namespace tp
