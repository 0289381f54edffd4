#include "hazards/RotateAround.h"

#include "platform/core/Time.h"

namespace tp {

void RotateAround::Update() {
  const float step = Speed * Time::SceneryDeltaTime();
  if (step == 0) return;  // held scenery keeps its exact pose
  GetTransform().Rotate(Vec3(0, 0, isClockWise ? step : -step));
}

}  // namespace tp
