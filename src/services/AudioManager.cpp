#include "services/AudioManager.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/device/Haptics.h"
#include "services/VibrationController.h"

namespace tp {

namespace {
IPreferences* Prefs() { return Engine::Current().GetDevices().prefs; }
constexpr const char* kMusicOffKey = "IsMusicOff";
constexpr const char* kSoundOffKey = "IsSoundOff";
constexpr const char* kVibrateOffKey = "IsVibrateOff";
}  // namespace

void AudioManager::OnEnable() {
  if (IPreferences* prefs = Prefs()) {
    IsMusicEnabled = prefs->GetInt(kMusicOffKey, 0) == 0;
    IsSoundEnabled = prefs->GetInt(kSoundOffKey, 0) == 0;
    IsVibrateEnabled = prefs->GetInt(kVibrateOffKey, 0) == 0;
  }
  SetGameMusicOnStart();
}

void AudioManager::SetGameMusicOnStart() {
  if (AudioSource* bg = AudioSource_BG.Get()) bg->SetEnabled(IsMusicEnabled);
  if (AudioSource* sfx = AudioSource_SFX.Get()) sfx->SetEnabled(EffectsOn());
}

void AudioManager::SetMusicOnOff() {
  IsMusicEnabled = !IsMusicEnabled;
  if (IPreferences* prefs = Prefs()) prefs->SetInt(kMusicOffKey, IsMusicEnabled ? 0 : 1);
  SetGameMusicOnStart();
}

void AudioManager::SetSoundOnOff() {
  IsSoundEnabled = !IsSoundEnabled;
  if (IPreferences* prefs = Prefs()) prefs->SetInt(kSoundOffKey, IsSoundEnabled ? 0 : 1);
  SetGameMusicOnStart();
}

void AudioManager::SetVibrateOnOff() {
  IsVibrateEnabled = !IsVibrateEnabled;
  if (IPreferences* prefs = Prefs()) prefs->SetInt(kVibrateOffKey, IsVibrateEnabled ? 0 : 1);
}

bool AudioManager::PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!EffectsOn()) return false;
  AudioSource* sfx = AudioSource_SFX.Get();
  if (!sfx || !clip || !sfx->IsActiveAndEnabled()) return false;
  sfx->SetVolume(volume);
  sfx->PlayOneShot(clip);
  return true;
}

void AudioManager::PlayButtonPressSound() {
  PlayEffect(AudioClip_ButtonPress, 1.0f);
  MediumVibrate();
}

void AudioManager::PlayCoinCollectSound() {
  PlayEffect(AudioClip_CoinCollect, 0.5f);
  VeryLightVibrate();
}

void AudioManager::PositiveSoundPlay() { PlayEffect(AudioClip_Positive, 1.0f); }

void AudioManager::PlayLevelCompleteSound() {
  if (PlayEffect(AudioClip_DrumStart, 1.0f)) Invoke("PlayDrumEndSound", AudioClip_DrumStart->Length());
}

void AudioManager::PlayDrumEndSound() { PlayEffect(AudioClip_DrumEnd, 1.0f); }

void AudioManager::PlayLevelFailSound() { PlayEffect(AudioClip_LevelFail, 1.0f); }

void AudioManager::MediumVibrate() {
  if (!IsVibrateEnabled) return;
  if (VibrationController* v = VibrationController::Instance()) v->MediumVibrate();
}

void AudioManager::VeryLightVibrate() {
  if (!IsVibrateEnabled) return;
  if (VibrationController* v = VibrationController::Instance()) v->VeryLightVibrate();
}

void AudioManager::LightVibrate() {
  if (!IsVibrateEnabled) return;
  if (VibrationController* v = VibrationController::Instance()) v->LightVibrate();
}

void AudioManager::VibrateDevice() {
  if (!IsVibrateEnabled) return;
  if (IHaptics* h = Engine::Current().GetDevices().haptics) h->DefaultVibration();
}

void AudioManager::Register() {
  TypeBuilder<AudioManager>("AudioManager")
      .Field("IsMusicEnabled", &AudioManager::IsMusicEnabled)
      .Field("IsSoundEnabled", &AudioManager::IsSoundEnabled)
      .Field("IsVibrateEnabled", &AudioManager::IsVibrateEnabled)
      .Field("AudioSource_BG", &AudioManager::AudioSource_BG)
      .Field("AudioSource_SFX", &AudioManager::AudioSource_SFX)
      .Field("AudioClip_ButtonPress", &AudioManager::AudioClip_ButtonPress)
      .Field("AudioClip_CoinCollect", &AudioManager::AudioClip_CoinCollect)
      .Field("AudioClip_DrumStart", &AudioManager::AudioClip_DrumStart)
      .Field("AudioClip_DrumEnd", &AudioManager::AudioClip_DrumEnd)
      .Field("AudioClip_LevelFail", &AudioManager::AudioClip_LevelFail)
      .Field("AudioClip_Positive", &AudioManager::AudioClip_Positive)
      .Method("SetMusicOnOff", &AudioManager::SetMusicOnOff)
      .Method("SetSoundOnOff", &AudioManager::SetSoundOnOff)
      .Method("SetVibrateOnOff", &AudioManager::SetVibrateOnOff)
      .Method("PlayButtonPressSound", &AudioManager::PlayButtonPressSound)
      .Method("PlayCoinCollectSound", &AudioManager::PlayCoinCollectSound)
      .Method("PositiveSoundPlay", &AudioManager::PositiveSoundPlay)
      .Method("PlayLevelCompleteSound", &AudioManager::PlayLevelCompleteSound)
      .Method("PlayDrumEndSound", &AudioManager::PlayDrumEndSound)
      .Method("PlayLevelFailSound", &AudioManager::PlayLevelFailSound)
      .Method("MediumVibrate", &AudioManager::MediumVibrate)
      .Method("VeryLightVibrate", &AudioManager::VeryLightVibrate)
      .Method("LightVibrate", &AudioManager::LightVibrate)
      .Method("VibrateDevice", &AudioManager::VibrateDevice)
      .Register();
}

}  // namespace tp
