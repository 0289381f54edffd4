#include "hazards/Rotate.h"

#include "platform/core/Time.h"

namespace tp {

void Rotate::Start() { angle = GetTransform().EulerAngles(); }

void Rotate::Update() {
  angle.y += Time::SceneryDeltaTime() * 100.0f;
  GetTransform().SetEulerAngles(angle);
}

}  // namespace tp
