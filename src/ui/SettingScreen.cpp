/*
 * Shows the music, sound and vibration switches and passes taps on to AudioManager, which holds
 * their state. Each switch has a Show method that picks the picture from that state, used both on
 * opening and after a tap, so this screen keeps no copy of its own. The remaining buttons open the
 * store, start a feedback mail or close the screen.
 */
#include "ui/SettingScreen.h"

#include "services/ShareController.h"

#include "platform/ui/UiEvents.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "services/AudioManager.h"
#include "session/GameEvents.h"
#include "ui/ButtonSound.h"
#include "ui/ScreenContainer.h"

namespace tp {

// Reads the switches afresh at each opening, so a change made while the screen was closed is
// shown.
void SettingScreen::OnEnable() {
  ShowMusic();
  ShowSound();
  ShowVibrate();
  GameEvents::ScreenShown.Raise(ScreenKind::Settings);
}

// Without an AudioManager or an image the picture stays as it was; the other two Show methods work
// alike.
void SettingScreen::ShowMusic() {
  AudioManager* audio = AudioManager::Instance();
  if (Image* image = Image_Music.Get(); image && audio)
    image->sprite = audio->IsMusicEnabled ? Sprite_On_Music : Sprite_Off_Music;
}

void SettingScreen::ShowSound() {
  AudioManager* audio = AudioManager::Instance();
  if (Image* image = Image_Sound.Get(); image && audio)
    image->sprite = audio->IsSoundEnabled ? Sprite_On_Sound : Sprite_Off_Sound;
}

void SettingScreen::ShowVibrate() {
  AudioManager* audio = AudioManager::Instance();
  if (Image* image = Image_Vibrate.Get(); image && audio)
    image->sprite = audio->IsVibrateEnabled ? Sprite_On_Vibrate : Sprite_Off_Vibrate;
}

void SettingScreen::OnMusicButtonPressed() {
  PlayButtonSound();
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicOnOff();
  // Comes after the switch, since it reads the new state back from AudioManager.
  ShowMusic();
}

void SettingScreen::OnSoundButtonPressed() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetSoundOnOff();
  // Heard only when the effects have just come back on: the click says they are.
  PlayButtonSound();
  ShowSound();
}

void SettingScreen::OnVibrateButtonPressed() {
  PlayButtonSound();
  if (AudioManager* audio = AudioManager::Instance()) audio->SetVibrateOnOff();
  ShowVibrate();
}

void SettingScreen::OnStoreButtonPressed() {
  PlayButtonSound();
  // Closed first: the store puts away whatever is open beneath it and brings it back after.
  GetSceneObject().SetActive(false);
  if (ScreenContainer* screens = ScreenContainer::Instance())
    if (SceneObject* store = screens->StoreScreen.Get()) store->SetActive(true);
}

// Back takes the same path as the close button, click included.
void SettingScreen::Update() {
  if (UiEvents::BackPressed()) OnCloseButtonPressed();
}

void SettingScreen::OnCloseButtonPressed() {
  PlayButtonSound();
  GetSceneObject().SetActive(false);
}

void SettingScreen::OnFeedbackButtonPressed() {
  PlayButtonSound();
  // Without a ShareController the tap only clicks. The text ends after "My feedback: ", leaving
  // the player to write on from there.
  if (ShareController* share = ShareController::Instance())
    share->DirectShareToMail("Hello Tidepath team,\n\nMy feedback: ");
}

}  // namespace tp
