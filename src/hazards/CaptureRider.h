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
  // The carry is over: the follower goes on with its path if it has one.
  void Release(const GamePlay& game);

  // Lets the follower go on with the rest of its path, unless a finger is drawing, no path
  // was handed over yet or play has stopped.
  static void ResumeFollower(const GamePlay& game, WayPointManager* follower);

 private:
  void Hold();

  bool active_ = false;
  Handle<Transform> character_;
  Handle<WayPointManager> follower_;
};

}  // namespace tp
