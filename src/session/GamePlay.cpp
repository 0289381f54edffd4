#include "session/GamePlay.h"

#include "platform/core/Log.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "session/GameEvents.h"
#include "ui/ScreenContainer.h"

namespace tp {

namespace {
void SetScreen(Handle<SceneObject> ScreenContainer::*screen, bool active) {
  ScreenContainer* sc = ScreenContainer::Instance();
  if (!sc) return;
  if (SceneObject* s = (sc->*screen).Get()) s->SetActive(active);
}

void SetGameStart(bool value) {
  if (UserProfile* p = UserProfile::Instance()) p->IsGameStart = value;
}
}  // namespace

void GamePlay::Awake() {
  if (!RegisterInstance(this)) return;
  if (ModeOverride) {
    IsUseJoyStick = *ModeOverride != PlayMode::Path;
    IsObjectOutSideWater = *ModeOverride == PlayMode::JoyStickInWater;
  }
}

void GamePlay::OnEnable() {
  // A second session in the scene stays inert, so it never spawns over the first.
  if (Instance() != this) return;
  if (SceneObject* b = Button_AddCoin.Get()) b->SetActive(false);
  UserProfile::OnUserLevelUpdated.Subscribe(this, &GamePlay::OnUserLevelUpdatedEvent);
  subscribed_ = true;
  Invoke("OnUserLevelUpdatedEventManually", 0.1f);
}

void GamePlay::OnDisable() {
  if (!subscribed_) return;
  UserProfile::OnUserLevelUpdated.Unsubscribe(this, &GamePlay::OnUserLevelUpdatedEvent);
  subscribed_ = false;
}

void GamePlay::OnUserLevelUpdatedEvent(const std::string&) { SpawnLevel(); }

void GamePlay::OnUserLevelUpdatedEventManually() { SpawnLevel(); }

void GamePlay::OnNextbuttonPressed() {
  SetScreen(&ScreenContainer::LevelCompleteScreen, false);
  SetScreen(&ScreenContainer::LevelFailedScreen, false);
  SetScreen(&ScreenContainer::GamePlayScreen, false);
  SetScreen(&ScreenContainer::StartScreen, true);
  ClearActivePowers();
  SpawnLevel();
}

void GamePlay::RestartLevel() {
  SetScreen(&ScreenContainer::GamePlayScreen, false);
  SetScreen(&ScreenContainer::LoadingScreen, true);
  GameEvents::ScreenShown.Raise(ScreenKind::Loading);
  if (GamePlay* g = Instance(); g && !g->ListOfLinePoints.empty()) g->ListOfLinePoints.clear();
  isPathSet = false;
  lastPos = NoPointVector();
  lineCount = 0;
  SpawnLevel();
  Invoke("StartLevelAfterReload", 1.0f);
}

void GamePlay::StartLevelAfterReload() {
  SetScreen(&ScreenContainer::LoadingScreen, false);
  SetScreen(&ScreenContainer::GamePlayScreen, true);
  if (GamePlay* g = Instance()) g->ApplyLevelStartReset();
  StartCameraAnimation();
}

void GamePlay::ApplyLevelStartReset() {
  if (!ListOfLinePoints.empty()) ListOfLinePoints.clear();
  MouseDown = false;
  fingerID = -1;
  isPathSet = false;
  isFirstTime = true;
  lastPos = NoPointVector();
  lineCount = 0;
  IsPlayerDive = false;
  isJumpCompleted = false;
  IsJumpInWaterCompleted = false;
  isCaughtByShark = false;
  IsPlayerInWater = false;
  CaughtByOctopus = false;
  IsCaughtbyAnyAnimal = false;
  CollectedStar = 0;
  Health = 10;
  heldBy_.reset();
  releasedBy_.Reset();
  ApplyActivePowers();
}

void GamePlay::StartLevel() {
  SetScreen(&ScreenContainer::LoadingScreen, false);
  SetScreen(&ScreenContainer::GamePlayScreen, true);
  if (GamePlay* g = Instance()) {
    g->isPathSet = false;
    g->isFirstTime = true;
    g->lastPos = NoPointVector();
    g->lineCount = 0;
  }
  SetGameStart(true);
}

void GamePlay::LevelComplete() {
  SetGameStart(false);
  GameEvents::LevelCompleted.Raise(CollectedStar);
  SetScreen(&ScreenContainer::GamePlayScreen, false);
  SetScreen(&ScreenContainer::LevelCompleteScreen, true);
}

void GamePlay::LevelFail() {
  if (AudioManager* a = AudioManager::Instance()) a->PlayLevelFailSound();
  SetGameStart(false);
  GameEvents::LevelFailed.Raise(isCaughtByShark   ? FailCause::Shark
                                : CaughtByOctopus ? FailCause::Octopus
                                                  : FailCause::Breath);
  SetScreen(&ScreenContainer::GamePlayScreen, false);
  SetScreen(&ScreenContainer::LevelFailedScreen, true);
}

int GamePlay::CurrentCameraEntryIndex() const {
  UserProfile* p = UserProfile::Instance();
  if (!p) return -1;
  for (size_t i = 0; i < ListOfCameraAnimation.size(); ++i)
    if (ListOfCameraAnimation[i].LevelNumber == p->ActualLevelToLoad) return static_cast<int>(i);
  return -1;
}

const CameraStartClass* GamePlay::CurrentCameraEntry() const {
  int i = CurrentCameraEntryIndex();
  return i < 0 ? nullptr : &ListOfCameraAnimation[static_cast<size_t>(i)];
}

}  // namespace tp
