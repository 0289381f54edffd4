#include "hazards/Rotate3DObject.h"

#include "platform/core/Time.h"

namespace tp {

void Rotate3DObject::Update() {
  const float step = Speed * Time::SceneryDeltaTime();
  if (step == 0) return;  // held scenery keeps its exact pose
  GetTransform().Rotate(Vec3(0, isClockWise ? step : -step, 0));
}

}  // namespace tp
