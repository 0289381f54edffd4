#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/device/AudioClip.h"
#include "platform/device/AudioSource.h"

namespace tp {

// The game's one front for sound and haptics: effects on one player, the music player
// switched with the music setting, and haptics forwarded to VibrationController. Music off
// silences the music and the effects, as it always has; sounds off silences only the effects.
class AudioManager : public Component, public OneInstance<AudioManager> {
 public:
  bool IsMusicEnabled = true;
  bool IsSoundEnabled = true;
  bool IsVibrateEnabled = true;
  Handle<AudioSource> AudioSource_BG;
  Handle<AudioSource> AudioSource_SFX;
  std::shared_ptr<AudioClip> AudioClip_ButtonPress;
  std::shared_ptr<AudioClip> AudioClip_CoinCollect;
  std::shared_ptr<AudioClip> AudioClip_DrumStart;
  std::shared_ptr<AudioClip> AudioClip_DrumEnd;
  std::shared_ptr<AudioClip> AudioClip_LevelFail;
  std::shared_ptr<AudioClip> AudioClip_Positive;

  void Awake() override { RegisterInstance(this); }
  void OnEnable() override;

  void SetMusicOnOff();
  void SetSoundOnOff();
  void SetVibrateOnOff();
  void PlayButtonPressSound();
  void PlayCoinCollectSound();
  void PositiveSoundPlay();
  void PlayLevelCompleteSound();
  void PlayLevelFailSound();
  void MediumVibrate();
  void VeryLightVibrate();
  void LightVibrate();
  void VibrateDevice();

  static void Register();

 private:
  // Only the delayed call scheduled by PlayLevelCompleteSound runs this.
  void PlayDrumEndSound();
  void SetGameMusicOnStart();
  bool EffectsOn() const { return IsMusicEnabled && IsSoundEnabled; }
  // True when the clip was handed to the effects player.
  bool PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume);
};

}  // namespace tp
