#include "platform/EngineTypes.h"

#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/device/AudioSource.h"

namespace tp {

void RegisterEngineTypes() {
  Physics::RegisterTypes();
  Camera::Register();
  // Engine component types register here as they are added.
  AudioSource::Register();
}

}  // namespace tp
