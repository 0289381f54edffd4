#include "hazards/SharkMovement.h"

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tp {

void SharkMovement::Start() {
  WayPaths.clear();
  WayPaths.push_back(wayPoint_1);
  WayPaths.push_back(wayPoint_2);
  FaceSecondPoint();
  pathCounter = 0;
  canMove = true;
}

// Indexes WayPaths[1] unchecked, so the list must already hold two entries; an empty handle leaves
// the facing as it was.
void SharkMovement::FaceSecondPoint() {
  if (Transform* next = WayPaths[1].Get()) GetTransform().LookAt(next->Position(), math::Up);
}

void SharkMovement::TurnAwayFrom(Vec3 point) {
  if (!wayPoint_1 || !wayPoint_2) return;
  const bool firstIsFar = glm::distance(wayPoint_1->Position(), point) >= glm::distance(wayPoint_2->Position(), point);
  // As on a leg of its patrol: from the near point to the far one, facing it, so that at the
  // far point it turns round like at any other end instead of backing off.
  WayPaths.assign({firstIsFar ? wayPoint_2 : wayPoint_1, firstIsFar ? wayPoint_1 : wayPoint_2});
  pathCounter = 1;
  GetTransform().LookAt(WayPaths[1]->Position(), math::Up);
}

void SharkMovement::Update() {
  if (!canMove) return;
  // A shark without both turning points stays put rather than chasing a missing node.
  if (!wayPoint_1 || !wayPoint_2 || WayPaths.size() != 2 || !WayPaths[0] || !WayPaths[1]) {
    if (!warned_) Log::Warning(GetSceneObject().Path() + ": SharkMovement needs wayPoint_1 and wayPoint_2");
    warned_ = true;
    return;
  }
  if (pathCounter < 0) pathCounter = 0;
  // Both points are visited. After the swap, entry 0 is the point just reached, so the next Update
  // passes it at once and heads for entry 1, which is why the turn faces the second point.
  if (pathCounter >= 2) {
    if (WayPaths[0]->Position() == wayPoint_1->Position()) {
      WayPaths[0] = wayPoint_2;
      WayPaths[1] = wayPoint_1;
    } else {
      WayPaths[0] = wayPoint_1;
      WayPaths[1] = wayPoint_2;
    }
    FaceSecondPoint();
    pathCounter = 0;
    return;
  }
  const Vec3 target = WayPaths[static_cast<size_t>(pathCounter)]->Position();
  Transform& t = GetTransform();
  if (glm::distance(t.Position(), target) < 0.1f) {
    ++pathCounter;
    return;
  }
  t.SetPosition(math::MoveTowards(t.Position(), target, Speed * Time::DeltaTime()));
}

}  // namespace tp
