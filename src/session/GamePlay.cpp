#include "session/GamePlay.h"

#include "platform/core/Log.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "session/GameEvents.h"

namespace tp {

namespace {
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
  GameEvents::LevelClosed.Raise();
  ClearActivePowers();
  // Back at the start screen a replay is over: Play starts the player's own level again.
  if (UserProfile* p = UserProfile::Instance()) p->EndReplay();
  SpawnLevel();
}

void GamePlay::RestartLevel() {
  GameEvents::LevelReloading.Raise();
  if (GamePlay* g = Instance(); g && !g->ListOfLinePoints.empty()) g->ListOfLinePoints.clear();
  ClearPathSet();
  lastPos = NoPointVector();
  lineCount = 0;
  SpawnLevel();
  Invoke("StartLevelAfterReload", 1.0f);
}

void GamePlay::StartLevelAfterReload() {
  GameEvents::LoadingCoverDone.Raise();
  if (GamePlay* g = Instance()) g->ApplyLevelStartReset();
  StartCameraAnimation();
}

void GamePlay::ApplyLevelStartReset() {
  if (!ListOfLinePoints.empty()) ListOfLinePoints.clear();
  MouseDown = false;
  fingerID = -1;
  lastPos = NoPointVector();
  lineCount = 0;
  ResetLevelFlags();
  FillBreathForLevelStart();
  capture_.Forget();
  ApplyActivePowers();
}

void GamePlay::StartLevel() {
  GameEvents::LoadingCoverDone.Raise();
  if (GamePlay* g = Instance()) {
    g->ClearPathSet();
    g->ExpectFirstPath();
    g->lastPos = NoPointVector();
    g->lineCount = 0;
  }
  SetGameStart(true);
}

void GamePlay::LevelComplete() {
  SetGameStart(false);
  GameEvents::LevelCompleted.Raise(CollectedStar);
  GameEvents::LevelEnded.Raise(true);
}

void GamePlay::LevelFail() {
  if (AudioManager* a = AudioManager::Instance()) a->PlayLevelFailSound();
  SetGameStart(false);
  GameEvents::LevelFailed.Raise(isCaughtByShark   ? FailCause::Shark
                                : CaughtByOctopus ? FailCause::Octopus
                                                  : FailCause::Breath);
  GameEvents::LevelEnded.Raise(false);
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
