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
  // "Power_" + id + "_Used": one of the power was spent on a level start.
  void SendPowerUsedEvent(int powerId);

  static void Register();
};

}  // namespace tp
