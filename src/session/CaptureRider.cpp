#include "session/CaptureRider.h"

#include <algorithm>
#include <utility>

#include "hazards/AnimalsAnimationEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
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

void CaptureRider::ResumeFollower(const GamePlay& game, WayPointManager* follower) {
  if (!follower) return;
  const UserProfile* profile = UserProfile::Instance();
  const bool playing = profile && profile->IsGameStart;
  follower->canMove = playing && !game.MouseDown && !game.isFirstTime &&
                      follower->pathCounter < static_cast<int>(follower->WayPaths.size());
}

namespace {
// An area of the drawing plane (y, z) in character positions.
struct PlaneBox {
  float y0, y1, z0, z1;
  bool Contains(const Vec3& p) const { return p.y > y0 && p.y < y1 && p.z > z0 && p.z < z1; }
  // Whether the straight swim from a to b passes through the area (slab test).
  bool Crosses(const Vec3& a, const Vec3& b) const {
    float lo = 0, hi = 1;
    const std::pair<float, float> axes[2] = {{a.y, b.y}, {a.z, b.z}};
    const std::pair<float, float> bounds[2] = {{y0, y1}, {z0, z1}};
    for (int i = 0; i < 2; ++i) {
      const float from = axes[i].first, d = axes[i].second - axes[i].first;
      if (d == 0) {
        if (from <= bounds[i].first || from >= bounds[i].second) return false;
        continue;
      }
      float t0 = (bounds[i].first - from) / d, t1 = (bounds[i].second - from) / d;
      if (t0 > t1) std::swap(t0, t1);
      lo = std::max(lo, t0);
      hi = std::min(hi, t1);
      if (lo >= hi) return false;
    }
    return true;
  }
};

constexpr float kHeadRadius = 0.17f;  // the character's head volume, the part creatures catch
constexpr float kSpare = 0.05f;
}  // namespace

void CaptureRider::SkipPastReach(const GamePlay& game, WayPointManager* follower, Transform* creature) {
  Transform* character = game.MyPlayer.Get();
  if (!follower || !creature || !character || game.IsUseJoyStick) return;
  // The creature's catching volume, around each place its patrol takes it.
  Vec3 offset(0), half(0.5f);
  if (Collider* c = creature->GetSceneObject().GetComponent<Collider>()) {
    const Aabb& b = c->Bounds();
    offset = (b.min + b.max) * 0.5f - creature->Position();
    half = (b.max - b.min) * 0.5f;
  }
  Vec3 lo = creature->Position(), hi = lo;
  if (auto* patrol = creature->GetSceneObject().GetComponent<AnimalsAnimationEvents>())
    for (const Handle<Transform>& point : patrol->WayPaths)
      if (const Transform* t = point.Get()) {
        lo = glm::min(lo, t->Position());
        hi = glm::max(hi, t->Position());
      }
  // Heads are caught, paths are drawn for the body: shift by the head's height over it.
  const Transform* head = character->Find("Body/Head");
  const Vec3 headOver = head ? head->Position() - character->Position() : Vec3(0);
  const Vec3 reach = half + Vec3(kHeadRadius + kSpare);
  const Vec3 a = lo + offset - headOver - reach, b = hi + offset - headOver + reach;
  const PlaneBox zone{a.y, b.y, a.z, b.z};

  const Vec3 from = character->Position();
  const bool startsInside = zone.Contains(from);
  const int n = static_cast<int>(follower->WayPaths.size());
  int i = std::max(follower->pathCounter, 0);
  for (; i < n; ++i) {
    const Vec3& p = follower->WayPaths[static_cast<size_t>(i)];
    if (zone.Contains(p)) continue;
    // Leaving the area from inside it is fine; crossing it from outside is not.
    if (!startsInside && zone.Crosses(from, p)) continue;
    break;
  }
  follower->pathCounter = i;
}

}  // namespace tp
