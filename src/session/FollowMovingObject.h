#pragma once
#include "platform/core/Component.h"

namespace tp {

// Trails the character's marker once the joystick jump-in has started: each frame it closes
// a share of the gap and turns towards the marker, except inside its dead zone.
class FollowMovingObject : public Component {
 public:
  void Update() override;

  Handle<Transform> playerMarker;
  float movingSpeed = 0;
  float RotationDamping = 0;
  float distance = 0;
  float stopDistanceBuffer = 0;
};

}  // namespace tp
