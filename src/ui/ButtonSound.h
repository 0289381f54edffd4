#pragma once
#include "services/AudioManager.h"

namespace tp {

// The button-press sound every screen handler starts with (silent without an audio manager).
inline void PlayButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonPressSound();
}

}  // namespace tp
