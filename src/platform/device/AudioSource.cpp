/*
 * Forwards a component's play, stop and volume calls to a player on the engine's current audio
 * device. Calls other than OnDestroy get their id from Player(), which creates the player lazily
 * and again after a device change, so player_ means something only together with device_.
 */
#include "platform/device/AudioSource.h"

#include <algorithm>

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/device/Audio.h"

namespace tp {

// A non-zero result also means device_ is set, which is why callers dereference it without a check
// of their own.
int AudioSource::Player() {
  IAudio* audio = Engine::HasCurrent() ? Engine::Current().GetDevices().audio : nullptr;
  if (audio != device_) {
    // The device changed (or went away): the old id means nothing to the new one.
    device_ = audio;
    player_ = audio ? audio->CreatePlayer(Name()) : 0;
    if (player_) audio->SetEnabled(player_, IsActiveAndEnabled());
  }
  return player_;
}

// The product is clamped too: volume 0.5 at scale 3 gives 1, not 1.5.
float AudioSource::Effective(float scale) const { return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled() || !clip) return;
  if (int p = Player()) device_->Play(p, *clip, loop, Effective(1.0f));
}

void AudioSource::Stop() {
  if (int p = Player()) device_->Stop(p);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!IsActiveAndEnabled() || !oneShot) return;
  if (int p = Player()) device_->PlayOneShot(p, *oneShot, Effective(volumeScale));
}

void AudioSource::SetVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  if (int p = Player()) device_->SetVolume(p, Effective(1.0f));
}

// The stored volume is left alone, so unmuting brings it back.
void AudioSource::SetMute(bool m) {
  mute = m;
  if (int p = Player()) device_->SetVolume(p, Effective(1.0f));
}

void AudioSource::OnEnable() {
  // Enabling comes before Play, since a disabled player ignores plays. The volume is sent again
  // because the public fields can change without SetVolume or SetMute.
  if (int p = Player()) {
    device_->SetEnabled(p, true);
    device_->SetVolume(p, Effective(1.0f));
  }
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (int p = Player()) device_->SetEnabled(p, false);
}

void AudioSource::OnDestroy() {
  // Player() is avoided here, as it could create a player just to destroy it. An id is given back
  // only to the device that issued it.
  IAudio* audio = Engine::HasCurrent() ? Engine::Current().GetDevices().audio : nullptr;
  if (player_ && audio && audio == device_) audio->DestroyPlayer(player_);
  player_ = 0;
  device_ = nullptr;
}

void AudioSource::Register() {
  TypeBuilder<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Register();
}

}  // namespace tp
