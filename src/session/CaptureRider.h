#pragma once
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

namespace tp {

class GamePlay;
class Transform;
class WayPointManager;

// In path mode the character swims by itself and nothing trails the marker, so a capture
// or the finish would move an empty marker. A rider starts the marker from the character,
// carries the character with every placement and keeps the path follower still meanwhile.
// Inactive (joystick mode), it only places the marker.
class CaptureRider {
 public:
  CaptureRider(bool pathMode, Transform* character, WayPointManager* follower, Transform& marker);

  bool Active() const { return active_; }
  // Places the marker, and while active the character, at `position`.
  void Place(Transform& marker, const Vec3& position);

  // Lets the follower go on with the rest of its path, unless a finger is drawing, no path
  // was handed over yet or play has stopped.
  static void ResumeFollower(const GamePlay& game, WayPointManager* follower);

  // After a capture the path often leads straight back through the creature, which would
  // catch the character again and again. Moves the follower on to the first remaining path
  // point that lies outside everywhere the creature can reach along its patrol and that the
  // character can swim to without crossing that area; with no such point the follower has
  // nothing left and waits for the player's next path.
  static void SkipPastReach(const GamePlay& game, WayPointManager* follower, Transform* creature);

 private:
  void Hold();

  bool active_ = false;
  Handle<Transform> character_;
  Handle<WayPointManager> follower_;
};

}  // namespace tp
