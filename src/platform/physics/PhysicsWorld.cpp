/*
 * Keeps the list of enabled colliders and answers ray and box queries by scanning it in full. Each
 * collider stores its own slot, which makes joining and leaving constant-time in the list, but
 * leaving reorders it, so results must not depend on list order.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace tp {

void PhysicsWorld::Add(Collider& c) {
  // A second Add of a listed collider does nothing.
  if (c.worldIndex_ < colliders_.size() && colliders_[c.worldIndex_] == &c) return;
  c.worldIndex_ = colliders_.size();
  colliders_.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
  size_t i = c.worldIndex_;
  if (i >= colliders_.size() || colliders_[i] != &c) return;
  // The last collider fills the gap. When c is itself the last, this rewrites its index, so the
  // reset to -1 must come afterwards.
  colliders_[i] = colliders_.back();
  colliders_[i]->worldIndex_ = i;
  colliders_.pop_back();
  c.worldIndex_ = static_cast<size_t>(-1);
  // Its contacts end here, silently: no exit is ever delivered for them.
  uint64_t seq = c.Sequence();
  std::erase_if(contacts_, [seq](const Contact& k) { return k.lo == seq || k.hi == seq; });
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) const {
  float len = glm::length(ray.direction);
  // Written as negations so that NaN is refused along with zero length and negative distance.
  if (!(len > 0) || !(maxDistance >= 0)) return false;
  Vec3 dir = ray.direction / len;
  Collider* best = nullptr;
  float bestDistance = maxDistance;
  Vec3 bestNormal{0, 0, 0};
  for (Collider* c : colliders_) {
    int layer = c->Layer();
    if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) continue;
    float d;
    Vec3 n;
    // The limit shrinks to the best hit so far, so farther colliders drop out here.
    if (!geom::Raycast(c->Shape(), ray.origin, dir, bestDistance, d, n)) continue;
    // Equal distances go to the older collider, so the answer does not depend on list order.
    if (best && d == bestDistance && c->Sequence() > best->Sequence()) continue;
    best = c;
    bestDistance = d;
    bestNormal = n;
  }
  if (!best) return false;
  hit.collider = best;
  hit.distance = bestDistance;
  hit.point = ray.origin + dir * bestDistance;
  hit.normal = bestNormal;
  return true;
}

void PhysicsWorld::QuerySolids(const Aabb& box, uint32_t layerMask, const SceneObject* ignore,
                               std::vector<Solid>& out) const {
  for (Collider* c : colliders_) {
    if (c->isTrigger) continue;
    int layer = c->Layer();
    if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) continue;
    bool own = false;
    // Climbs from the collider to the root looking for `ignore`; a null `ignore` excludes nothing.
    for (const SceneObject* o = &c->GetSceneObject(); o && ignore; o = o->Parent())
      if (o == ignore) {
        own = true;
        break;
      }
    if (own) continue;
    // Appends without clearing `out`.
    if (c->Bounds().Overlaps(box)) out.push_back({c, c->Shape()});
  }
}

}  // namespace tp
