#pragma once
#include <string>

#include "platform/core/Component.h"

namespace tp {

// Holds every screen object of the scene; screens are switched by (de)activating them.
// Plain switches and the answers to the session's events live in ScreenContainer.cpp; the
// level-start transition (OnStartButtonPressed / CloseLoadingScreen) in
// ScreenContainerLevelStart.cpp.
class ScreenContainer : public Component, public OneInstance<ScreenContainer> {
 public:
  Handle<SceneObject> StartScreen;
  Handle<SceneObject> StoreScreen;
  Handle<SceneObject> SettingScreen;
  Handle<SceneObject> LevelCompleteScreen;
  Handle<SceneObject> LevelFailedScreen;
  Handle<SceneObject> LoadingScreen;
  Handle<SceneObject> GamePlayScreen;
  Handle<SceneObject> LevelMapScreen;
  // The moment after the last level's reward that says the whole sea is done.
  Handle<SceneObject> SeaDoneScreen;

  ~ScreenContainer() override;
  // The registered container also follows the session's events (GameEvents).
  void Awake() override;

  void ManageStoreScreen(bool shoudEnable);
  void ManageSettingScreen(bool shoudEnable);
  void OnHomeButtonPressed();

  // Level start from the start button: loading cover, then CloseLoadingScreen after 1 s.
  void OnStartButtonPressed();

  static void Register();  // the type table (called from RegisterGameUiTypes)

 private:
  // Reached only through the delayed call "CloseLoadingScreen".
  void CloseLoadingScreen();

  void Listen(bool on);
  void OnLevelClosed();
  void OnLevelReloading();
  void OnLoadingCoverDone();
  void OnLevelNotStarted();
  void OnLevelEnded(bool completed);
  void OnFlyerTextPicked(SceneObject& flyer, const std::string& text);
  bool listening_ = false;
};

}  // namespace tp
