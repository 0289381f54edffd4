#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/device/AudioClip.h"

namespace tp {

class IAudio;

// A player on the audio device: one main clip (music) and one-shots on top of it.
// While the component is disabled (or its object inactive) it is silent and ignores plays.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` each time the source becomes enabled
  float volume = 1.0f;
  bool mute = false;

  // Starts `clip` from the beginning.
  void Play();
  void Stop();
  // Plays `oneShot` once on top of what plays, at volume * volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  void SetVolume(float v);
  void SetMute(bool m);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Register();

 private:
  // The player on the current audio device, made on first need; 0 when there is no device.
  int Player();
  float Effective(float scale) const;

  IAudio* device_ = nullptr;
  int player_ = 0;
};

}  // namespace tp
