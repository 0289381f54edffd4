#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace tp {

// Path follower on the level's character: walks it through WayPaths, slowly to the
// jump-in point on the first path, and passes treasure / shark contacts on.
class WayPointManager : public Component {
 public:
  std::vector<Vec3> WayPaths;
  Handle<Transform> Pos_0;
  Handle<Transform> Pos_1;
  bool canMove = true;
  bool isJumpCompleted = false;
  int pathCounter = 0;
  float Speed = 0;

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  void StartMove();
  // isJumpCompleted's writers: the jump-in animation's end, and a new level or jump-in point.
  void JumpCompleted();
  void ForgetJump() { isJumpCompleted = false; }

 protected:
  void ResetToJumpInPoint();
  void MoveStep();
};

// A second follower kept by some templates: the same movement without contact dispatch.
class WayPointManager1 : public WayPointManager {
 public:
  void OnTriggerEnter(Collider&) override {}
};

}  // namespace tp
