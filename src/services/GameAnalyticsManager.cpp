#include "services/GameAnalyticsManager.h"

#include <string>

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/device/Analytics.h"

namespace tp {

namespace {
IAnalytics* Client() { return Engine::Current().GetDevices().analytics; }
void Send(ProgressionStatus status, int levelNo) {
  if (IAnalytics* a = Client()) a->AddProgressionEvent(status, "Level_" + std::to_string(levelNo));
}
}  // namespace

void GameAnalyticsManager::Start() {
  if (IAnalytics* a = Client()) a->Initialize();
}

void GameAnalyticsManager::StartGASession() {
  if (IAnalytics* a = Client()) a->StartSession();
}

void GameAnalyticsManager::EndGASession() {
  if (IAnalytics* a = Client()) a->EndSession();
}

void GameAnalyticsManager::SendLevelStartEvent(int levelNo) { Send(ProgressionStatus::Start, levelNo); }
void GameAnalyticsManager::SendLevelCompleteEvent(int levelNo) { Send(ProgressionStatus::Complete, levelNo); }
void GameAnalyticsManager::SendLevelFailEvent(int levelNo) { Send(ProgressionStatus::Fail, levelNo); }

void GameAnalyticsManager::SendPowerUsedEvent(int powerId) {
  if (IAnalytics* a = Client()) a->AddDesignEvent("Power_" + std::to_string(powerId) + "_Used");
}

void GameAnalyticsManager::Register() {
  TypeBuilder<GameAnalyticsManager>("GameAnalyticsManager")
      .Method("StartGASession", &GameAnalyticsManager::StartGASession)
      .Method("EndGASession", &GameAnalyticsManager::EndGASession)
      .Method("SendLevelStartEvent", &GameAnalyticsManager::SendLevelStartEvent)
      .Method("SendLevelCompleteEvent", &GameAnalyticsManager::SendLevelCompleteEvent)
      .Method("SendLevelFailEvent", &GameAnalyticsManager::SendLevelFailEvent)
      .Register();
}

}  // namespace tp
