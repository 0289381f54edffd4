#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace tp {

// Shuttles the shark between its two turning points, turning at once at each end.
class SharkMovement : public Component {
 public:
  void Start() override;
  void Update() override;
  // Swims on towards whichever turning point lies farther from `point` (a shield's escape).
  void TurnAwayFrom(Vec3 point);

  std::vector<Handle<Transform>> WayPaths;
  Handle<Transform> wayPoint_1;
  Handle<Transform> wayPoint_2;
  bool canMove = true;
  int pathCounter = 0;
  float Speed = 0;

 private:
  void FaceSecondPoint();
  bool warned_ = false;
};

}  // namespace tp
