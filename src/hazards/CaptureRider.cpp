/*
 * Keeps the marker and the character at one position through a carry: while active, the
 * constructor moves the marker onto the character and each placement then sets both. A placement
 * also stops the follower again before it moves the character. Release hands over to
 * ResumeFollower, which decides from the game state whether the follower may move.
 */
#include "hazards/CaptureRider.h"

#include "platform/core/Transform.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"

namespace tp {

CaptureRider::CaptureRider(bool pathMode, Transform* character, WayPointManager* follower, Transform& marker)
    : active_(pathMode && character != nullptr), character_(character), follower_(follower) {
  if (!active_) return;
  marker.SetPosition(character->Position());
  Hold();
}

void CaptureRider::Hold() {
  // A hand-over during the carry may have set it moving again.
  if (WayPointManager* f = follower_.Get()) f->canMove = false;
}

void CaptureRider::Place(Transform& marker, const Vec3& position) {
  marker.SetPosition(position);
  if (!active_) return;
  Hold();
  if (Transform* c = character_.Get()) c->SetPosition(position);
}

void CaptureRider::Release(const GamePlay& game) {
  if (active_) ResumeFollower(game, follower_.Get());
}

void CaptureRider::ResumeFollower(const GamePlay& game, WayPointManager* follower) {
  if (!follower) return;
  const UserProfile* profile = UserProfile::Instance();
  const bool playing = profile && profile->IsGameStart;
  // With 5 points, a counter of 5 means the path is used up and the follower stays still.
  follower->canMove = playing && !game.MouseDown && !game.isFirstTime &&
                      follower->pathCounter < static_cast<int>(follower->WayPaths.size());
}

}  // namespace tp
