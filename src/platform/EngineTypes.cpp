#include "platform/EngineTypes.h"

#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/device/AudioSource.h"

namespace tp {

void RegisterEngineTypes() {
  Physics::RegisterTypes();
  Camera::Register();
  RegisterRenderTypes();
  RegisterUiTypes();
  // Engine component types register here as they are added.
  AudioSource::Register();
}

}  // namespace tp
