#include "ui/LevelCompleteScreen.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"
#include "profile/UserProfile.h"
#include "services/BuildSettings.h"
#include "services/GameAnalyticsManager.h"
#include "session/GameEvents.h"
#include "services/ShareController.h"
#include "session/GamePlay.h"
#include "ui/ButtonSound.h"
#include "ui/CoinCollectAnimation.h"
#include "ui/DisplayAnimation.h"
#include "ui/EquippedCharacter.h"
#include "ui/PowerUnlockRule.h"
#include "ui/ScreenContainer.h"

namespace tp {

namespace {
void SetChildActive(SceneObject* slot, const char* name, bool active) {
  if (!slot) return;
  if (SceneObject* child = slot->Find(name)) child->SetActive(active);
}
}  // namespace

int LevelCompleteScreen::AwardForTemplate(int templateNumber) { return GamePlay::AwardForTemplate(templateNumber); }

int LevelCompleteScreen::ReplayAward(int stars, int bestBefore) { return GamePlay::ReplayAward(stars, bestBefore); }

void LevelCompleteScreen::OnEnable() {
  UserProfile* profile = UserProfile::Instance();
  const int collected = GamePlay::Instance() ? GamePlay::Instance()->CollectedStar : 0;
  // The level was kept when the treasure was reached; a screen opened some other way (a
  // developer's look) keeps it now, so leaving it pays just the same.
  if (profile && !profile->Finished()) GamePlay::KeepWin(collected);
  // What was kept is what shows: its award, its replay, the level it finished.
  const UserProfile::FinishedLevel* done = profile ? profile->Finished() : nullptr;
  finishedLevel_ = done ? done->level : UserProfile::UserCurrentLevel();
  replayLevel_ = done ? done->replayLevel : (profile ? profile->ReplayingLevel() : 0);
  stars_ = done ? done->stars : collected;
  const int played = profile ? profile->ActualLevelToLoad : 1;
  if (done)
    coinValue = done->award;
  else
    coinValue = replayLevel_ != 0 ? ReplayAward(collected, profile->GetBestStars(played)) : AwardForTemplate(played);
  seaDone_ = profile && replayLevel_ == 0 && finishedLevel_ == profile->TotalLevels;
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->SendLevelCompleteEvent(finishedLevel_);
  if (SceneObject* stars = StarParent.Get()) {
    const int slots = std::min(kStarSlots, stars->ChildCount());
    for (int i = 0; i < slots; ++i) {
      SetChildActive(stars->GetChild(i), "Particle", false);
      SetChildActive(stars->GetChild(i), "Image", false);
    }
  }
  if (Text* note = Text_ReplayNote.Get()) {
    note->GetSceneObject().SetActive(replayLevel_ != 0);
    note->text = coinValue > 0
                     ? "New best! " + std::to_string(GamePlay::kReplayCoinsPerNewStar) + " coins for each new star"
                     : "A replay pays only for stars beyond your best";
  }
  StartRoutine(CoinAward());
  if (Text* label = Text_CoinCount.Get()) label->text = "+" + std::to_string(coinValue);
  StartRoutine(StarRoutine());
  if (SceneObject* next = Button_Next.Get()) next->SetActive(false);
  if (Animator* shown = ShowEquippedCharacter(Characters.Get())) My_Animator = shown;
  SetAnimatorIndex(My_Animator.Get(), RandomVictory());
  Invoke("EnableNextButton", 3);
  GameEvents::ScreenShown.Raise(ScreenKind::LevelComplete);
}

void LevelCompleteScreen::OnDisable() {
  UserProfile* profile = UserProfile::Instance();
  if (!profile) return;
  // The game closing takes the scene down: what was won is saved already, and nothing new
  // may spawn under the closing scene.
  if (Engine::Current().TearingDown()) return;
  // A save that failed at the treasure gets one more try; then the counters show the whole
  // award (coins still flying only animate) and the next level, if any, is announced.
  if (!profile->Finished()) profile->CompleteLevel(coinValue, stars_, replayLevel_);
  profile->CloseFinishedLevel();
  PowerUnlockRule::Apply();
}

void LevelCompleteScreen::Update() {
  if (!UiEvents::BackPressed()) return;
  // Before the buttons show, the award is still being shown: back waits for it, as a tap must.
  if (SceneObject* home = Button_Home.Get(); home && home->ActiveInHierarchy()) OnHomeButtonPressed();
}

void LevelCompleteScreen::EnableNextButton() {
  if (SceneObject* next = Button_Next.Get()) next->SetActive(true);
  // Showing Home is also what lets the back button through in Update.
  if (SceneObject* home = Button_Home.Get()) home->SetActive(true);
  // The cheer is over: the character dances the player's own dance.
  if (Characters) SetAnimatorIndex(My_Animator.Get(), EquippedDanceState());
}

void LevelCompleteScreen::OnShareButtonPressed() {
  PlayButtonSound();
  ShareController* share = ShareController::Instance();
  if (!share) return;
  const int stars = GamePlay::Instance() ? GamePlay::Instance()->CollectedStar : 0;
  // A replay shares the level it played again.
  const int level = replayLevel_ != 0 ? replayLevel_ : finishedLevel_;
  share->ShareScreenshotWithText("I swam through level " + std::to_string(level) + " of Tidepath with " +
                                 std::to_string(stars) + " of 3 stars! " + std::string(BuildSettings::StoreUrl()));
}

void LevelCompleteScreen::OnNextButtonPressed() {
  PlayButtonSound();
  const bool seaDone = seaDone_;
  seaDone_ = false;
  if (GamePlay* game = GamePlay::Instance()) game->OnNextbuttonPressed();
  if (!seaDone) return;
  if (ScreenContainer* screens = ScreenContainer::Instance())
    if (SceneObject* done = screens->SeaDoneScreen.Get()) done->SetActive(true);
}

void LevelCompleteScreen::OnHomeButtonPressed() { OnNextButtonPressed(); }

// The award is saved already: the flying coins bring it onto the counter, nothing more.
Routine LevelCompleteScreen::CoinAward() {
  co_await NextFrame{};
  const int coins = coinValue / CoinCollectAnimation::kCoinWorth;
  if (CoinCollectAnimation* fly = CoinCollectAnimation::Instance()) {
    fly->CoinStartPosition = CoinStartAnimation;
    fly->CoinEndPosition = CoinEndAnimation;
    fly->StartCoinnimation(coins);
  } else {
    UserProfile::ShowHeldCoins(coins * CoinCollectAnimation::kCoinWorth);  // nothing to fly with
  }
  UserProfile::ShowHeldCoins(coinValue % CoinCollectAnimation::kCoinWorth);
}

Routine LevelCompleteScreen::StarRoutine() {
  co_await NextFrame{};
  for (int i = 0;; ++i) {
    // Session and star parent are looked up afresh in each round, since half a second passes
    // between rounds and either may have gone. With 2 stars collected, slots 0 and 1 light up and
    // the third round ends the loop.
    GamePlay* game = GamePlay::Instance();
    SceneObject* stars = StarParent.Get();
    if (!game || !stars || i >= game->CollectedStar) break;
    // A level that counts more stars than there are slots lights the slots it has.
    if (i >= std::min(kStarSlots, stars->ChildCount())) break;
    SceneObject* slot = stars->GetChild(i);
    SetChildActive(slot, "Particle", true);
    co_await Seconds{0.2f};
    // The parent is checked again because it may have been destroyed during the wait; a null slot
    // is simply ignored.
    SetChildActive(StarParent ? StarParent->GetChild(i) : nullptr, "Image", true);
    co_await Seconds{0.3f};
  }
}

}  // namespace tp
