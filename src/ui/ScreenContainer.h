#pragma once
#include "platform/core/Component.h"

namespace tp {

// Holds every screen object of the scene; screens are switched by (de)activating them.
// Plain switches live in ScreenContainer.cpp; the level-start transition
// (OnStartButtonPressed / CloseLoadingScreen) in ScreenContainerLevelStart.cpp.
class ScreenContainer : public Component, public OneInstance<ScreenContainer> {
 public:
  Handle<SceneObject> StartScreen;
  Handle<SceneObject> StoreScreen;
  Handle<SceneObject> SettingScreen;
  Handle<SceneObject> LevelCompleteScreen;
  Handle<SceneObject> LevelFailedScreen;
  Handle<SceneObject> LoadingScreen;
  Handle<SceneObject> GamePlayScreen;

  void Awake() override { RegisterInstance(this); }

  void ManageStoreScreen(bool shoudEnable);
  void ManageSettingScreen(bool shoudEnable);
  void OnHomeButtonPressed();

  // Level start from the start button: loading cover, then CloseLoadingScreen after 1 s.
  void OnStartButtonPressed();

  static void Register();  // the type table (called from RegisterSessionTypes)

 private:
  // Reached only through the delayed call "CloseLoadingScreen".
  void CloseLoadingScreen();
};

}  // namespace tp
