/*
 * Switches the scene's screens by activating and deactivating their objects, in answer to session
 * events and button calls. Awake subscribes the handlers through Listen and the destructor removes
 * them the same way. Each handler touches only the screens it names, so any other screen keeps its
 * state.
 */
#include "ui/ScreenContainer.h"

#include "platform/assets/TypeBuilder.h"
#include "session/GameEvents.h"
#include "ui/TextFlyerEffect.h"

namespace tp {

namespace {
// An empty handle is skipped, so a scene may leave a screen out.
void SetScreen(const Handle<SceneObject>& screen, bool active) {
  if (SceneObject* s = screen.Get()) s->SetActive(active);
}
}  // namespace

// Without this the events would go on calling a destroyed object. For a container that never
// listened it does nothing.
ScreenContainer::~ScreenContainer() { Listen(false); }

void ScreenContainer::Awake() {
  // A container that RegisterInstance turns down stays unsubscribed, so one event does not switch
  // the screens twice.
  if (RegisterInstance(this)) Listen(true);
}

void ScreenContainer::Listen(bool on) {
  // Makes repeated calls harmless: no handler is subscribed twice or removed without having been
  // added.
  if (on == listening_) return;
  listening_ = on;
  // Generic, because the events carry different arguments. One list serves both directions, so an
  // event added below is also unsubscribed.
  auto listen = [this, on](auto& event, auto method) {
    if (on)
      event.Subscribe(this, method);
    else
      event.Unsubscribe(this, method);
  };
  listen(GameEvents::LevelClosed, &ScreenContainer::OnLevelClosed);
  listen(GameEvents::LevelReloading, &ScreenContainer::OnLevelReloading);
  listen(GameEvents::LoadingCoverDone, &ScreenContainer::OnLoadingCoverDone);
  listen(GameEvents::LevelNotStarted, &ScreenContainer::OnLevelNotStarted);
  listen(GameEvents::LevelEnded, &ScreenContainer::OnLevelEnded);
  listen(GameEvents::FlyerTextPicked, &ScreenContainer::OnFlyerTextPicked);
}

// Closes both result screens and the in-level one without asking which was open.
void ScreenContainer::OnLevelClosed() {
  SetScreen(LevelCompleteScreen, false);
  SetScreen(LevelFailedScreen, false);
  SetScreen(GamePlayScreen, false);
  SetScreen(StartScreen, true);
}

// The cover stays up until LoadingCoverDone swaps it for the in-level screen.
void ScreenContainer::OnLevelReloading() {
  SetScreen(GamePlayScreen, false);
  SetScreen(LoadingScreen, true);
  GameEvents::ScreenShown.Raise(ScreenKind::Loading);
}

void ScreenContainer::OnLoadingCoverDone() {
  SetScreen(LoadingScreen, false);
  SetScreen(GamePlayScreen, true);
}

// Takes down the cover as well as the in-level screen, so neither is left active along with the
// start screen.
void ScreenContainer::OnLevelNotStarted() {
  SetScreen(GamePlayScreen, false);
  SetScreen(LoadingScreen, false);
  SetScreen(StartScreen, true);
}

void ScreenContainer::OnLevelEnded(bool completed) {
  SetScreen(GamePlayScreen, false);
  SetScreen(completed ? LevelCompleteScreen : LevelFailedScreen, true);
}

void ScreenContainer::OnFlyerTextPicked(SceneObject& flyer, const std::string& text) {
  if (auto* effect = flyer.GetComponent<TextFlyerEffect>()) effect->msg = text;
}

void ScreenContainer::ManageStoreScreen(bool shoudEnable) { SetScreen(StoreScreen, shoudEnable); }

void ScreenContainer::ManageSettingScreen(bool shoudEnable) { SetScreen(SettingScreen, shoudEnable); }

// Unlike OnLevelClosed, this leaves GamePlayScreen as it is.
void ScreenContainer::OnHomeButtonPressed() {
  SetScreen(LevelCompleteScreen, false);
  SetScreen(LevelFailedScreen, false);
  SetScreen(StartScreen, true);
}

void ScreenContainer::Register() {
  // CloseLoadingScreen is private but listed, because OnStartButtonPressed invokes it by this
  // name; the two strings must match.
  TypeBuilder<ScreenContainer>("ScreenContainer")
      .Field("StartScreen", &ScreenContainer::StartScreen)
      .Field("StoreScreen", &ScreenContainer::StoreScreen)
      .Field("SettingScreen", &ScreenContainer::SettingScreen)
      .Field("LevelCompleteScreen", &ScreenContainer::LevelCompleteScreen)
      .Field("LevelFailedScreen", &ScreenContainer::LevelFailedScreen)
      .Field("LoadingScreen", &ScreenContainer::LoadingScreen)
      .Field("GamePlayScreen", &ScreenContainer::GamePlayScreen)
      .Field("LevelMapScreen", &ScreenContainer::LevelMapScreen)
      .Field("SeaDoneScreen", &ScreenContainer::SeaDoneScreen)
      .Method("ManageStoreScreen", &ScreenContainer::ManageStoreScreen)
      .Method("ManageSettingScreen", &ScreenContainer::ManageSettingScreen)
      .Method("OnHomeButtonPressed", &ScreenContainer::OnHomeButtonPressed)
      .Method("OnStartButtonPressed", &ScreenContainer::OnStartButtonPressed)
      .Method("CloseLoadingScreen", &ScreenContainer::CloseLoadingScreen)
      .Register();
}

}  // namespace tp
