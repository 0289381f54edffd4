#pragma once
#include "platform/core/Component.h"

namespace tp {

// Sends the level progression events ("Level_" + number) to the analytics client.
class GameAnalyticsManager : public Component, public OneInstance<GameAnalyticsManager> {
 public:
  void Awake() override { RegisterInstance(this); }
  void Start() override;

  void StartGASession();
  void EndGASession();
  void SendLevelStartEvent(int levelNo);
  void SendLevelCompleteEvent(int levelNo);
  void SendLevelFailEvent(int levelNo);

  static void Register();
};

}  // namespace tp
