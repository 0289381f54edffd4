#include "platform/EngineTypes.h"

#include "platform/device/AudioSource.h"

namespace tp {

void RegisterEngineTypes() {
  // Engine component types register here as they are added.
  AudioSource::Register();
}

}  // namespace tp
