#include "ui/ScreenContainer.h"

#include "platform/assets/TypeBuilder.h"

namespace tp {

namespace {
void SetScreen(const Handle<SceneObject>& screen, bool active) {
  if (SceneObject* s = screen.Get()) s->SetActive(active);
}
}  // namespace

void ScreenContainer::ManageStoreScreen(bool shoudEnable) { SetScreen(StoreScreen, shoudEnable); }

void ScreenContainer::ManageSettingScreen(bool shoudEnable) { SetScreen(SettingScreen, shoudEnable); }

void ScreenContainer::OnHomeButtonPressed() {
  SetScreen(LevelCompleteScreen, false);
  SetScreen(LevelFailedScreen, false);
  SetScreen(StartScreen, true);
}

void ScreenContainer::Register() {
  TypeBuilder<ScreenContainer>("ScreenContainer")
      .Field("StartScreen", &ScreenContainer::StartScreen)
      .Field("StoreScreen", &ScreenContainer::StoreScreen)
      .Field("SettingScreen", &ScreenContainer::SettingScreen)
      .Field("LevelCompleteScreen", &ScreenContainer::LevelCompleteScreen)
      .Field("LevelFailedScreen", &ScreenContainer::LevelFailedScreen)
      .Field("LoadingScreen", &ScreenContainer::LoadingScreen)
      .Field("GamePlayScreen", &ScreenContainer::GamePlayScreen)
      .Method("ManageStoreScreen", &ScreenContainer::ManageStoreScreen)
      .Method("ManageSettingScreen", &ScreenContainer::ManageSettingScreen)
      .Method("OnHomeButtonPressed", &ScreenContainer::OnHomeButtonPressed)
      .Method("OnStartButtonPressed", &ScreenContainer::OnStartButtonPressed)
      .Method("CloseLoadingScreen", &ScreenContainer::CloseLoadingScreen)
      .Register();
}

}  // namespace tp
