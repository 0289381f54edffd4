#include "ui/LevelCompleteScreen.h"

#include <algorithm>
#include <string>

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

int LevelCompleteScreen::AwardForTemplate(int templateNumber) {
  return templateNumber <= 5 ? 50 * templateNumber : 250;
}

int LevelCompleteScreen::ReplayAward(int stars, int bestBefore) {
  const int gained = std::min(stars, UserProfile::kMaxStarsPerLevel) - std::max(bestBefore, 0);
  return gained > 0 ? gained * kReplayCoinsPerNewStar : 0;
}

void LevelCompleteScreen::OnEnable() {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->SendLevelCompleteEvent(UserProfile::UserCurrentLevel());
  if (SceneObject* stars = StarParent.Get()) {
    const int slots = std::min(kStarSlots, stars->ChildCount());
    for (int i = 0; i < slots; ++i) {
      SetChildActive(stars->GetChild(i), "Particle", false);
      SetChildActive(stars->GetChild(i), "Image", false);
    }
  }
  UserProfile* profile = UserProfile::Instance();
  const int played = profile ? profile->ActualLevelToLoad : 1;
  const int stars = GamePlay::Instance() ? GamePlay::Instance()->CollectedStar : 0;
  const int bestBefore = profile ? profile->GetBestStars(played) : 0;
  if (profile) profile->RecordBestStars(played, stars);
  const bool replay = profile && profile->ReplayingLevel() != 0;
  coinValue = replay ? ReplayAward(stars, bestBefore) : AwardForTemplate(played);
  seaDone_ = profile && !replay && UserProfile::UserCurrentLevel() == profile->TotalLevels;
  if (Text* note = Text_ReplayNote.Get()) {
    note->GetSceneObject().SetActive(replay);
    note->text = coinValue > 0 ? "New best! " + std::to_string(kReplayCoinsPerNewStar) + " coins for each new star"
                               : "A replay pays only for stars beyond your best";
  }
  awardHandedOver_ = false;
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
  // Left before the payout began (the routine waits a frame): pay the award now, so it is
  // never lost. Coins already flying are not children of this screen and still land.
  if (!awardHandedOver_) {
    awardHandedOver_ = true;
    UserProfile::AddCoins(coinValue);
  }
  if (UserProfile* profile = UserProfile::Instance()) {
    // A replay leaves the player's progress where it was.
    if (profile->ReplayingLevel() == 0) profile->UpdateCurrentLevel();
    PowerUnlockRule::Apply();
  }
}

void LevelCompleteScreen::Update() {
  if (!UiEvents::BackPressed()) return;
  // Before the buttons show, the award is still being shown: back waits for it, as a tap must.
  if (SceneObject* home = Button_Home.Get(); home && home->ActiveInHierarchy()) OnHomeButtonPressed();
}

void LevelCompleteScreen::EnableNextButton() {
  if (SceneObject* next = Button_Next.Get()) next->SetActive(true);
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
  const UserProfile* profile = UserProfile::Instance();
  const int level =
      profile && profile->ReplayingLevel() != 0 ? profile->ReplayingLevel() : UserProfile::UserCurrentLevel();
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

Routine LevelCompleteScreen::CoinAward() {
  co_await NextFrame{};
  awardHandedOver_ = true;
  const int coins = coinValue / CoinCollectAnimation::kCoinWorth;
  if (CoinCollectAnimation* fly = CoinCollectAnimation::Instance()) {
    fly->CoinStartPosition = CoinStartAnimation;
    fly->CoinEndPosition = CoinEndAnimation;
    fly->StartCoinnimation(coins);
  } else {
    UserProfile::AddCoins(coins * CoinCollectAnimation::kCoinWorth);  // nothing to fly with
  }
  UserProfile::AddCoins(coinValue % CoinCollectAnimation::kCoinWorth);
}

Routine LevelCompleteScreen::StarRoutine() {
  co_await NextFrame{};
  for (int i = 0;; ++i) {
    GamePlay* game = GamePlay::Instance();
    SceneObject* stars = StarParent.Get();
    if (!game || !stars || i >= game->CollectedStar) break;
    // A level that counts more stars than there are slots lights the slots it has.
    if (i >= std::min(kStarSlots, stars->ChildCount())) break;
    SceneObject* slot = stars->GetChild(i);
    SetChildActive(slot, "Particle", true);
    co_await Seconds{0.2f};
    SetChildActive(StarParent ? StarParent->GetChild(i) : nullptr, "Image", true);
    co_await Seconds{0.3f};
  }
}

}  // namespace tp
