#pragma once
#include <algorithm>
#include <string>

#include "hazards/AnimalsAnimationEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace tp::test {

// A creature's lane in a spawned level, read from the level itself so that paths drawn by
// tests follow the level as it is re-tuned: the height of the creature's catching volume's
// centre, the span of its patrol across the screen (z), and the volume's half size in z.
struct CreatureLane {
  bool found = false;
  float y = 0, zLo = 0, zHi = 0, halfZ = 0;
  // Whether every patrol point lies at the creature's own height (a straight lane).
  bool level = true;
};

inline CreatureLane LaneOf(SceneObject* levelRoot, const std::string& creature) {
  CreatureLane lane;
  SceneObject* o = levelRoot ? levelRoot->Find("SeaAnimals/" + creature) : nullptr;
  const Collider* volume = o ? o->GetComponent<Collider>() : nullptr;
  if (!volume) return lane;
  lane.found = true;
  const Vec3 at = o->GetTransform().Position();
  const Aabb& b = volume->Bounds();
  lane.y = (b.min.y + b.max.y) * 0.5f;
  lane.halfZ = (b.max.z - b.min.z) * 0.5f;
  lane.zLo = lane.zHi = at.z;
  if (const auto* patrol = o->GetComponent<AnimalsAnimationEvents>())
    for (const Handle<Transform>& point : patrol->WayPaths)
      if (const Transform* t = point.Get()) {
        if (std::abs(t->Position().y - at.y) > 1e-3f) lane.level = false;
        lane.zLo = std::min(lane.zLo, t->Position().z);
        lane.zHi = std::max(lane.zHi, t->Position().z);
      }
  return lane;
}

}  // namespace tp::test
