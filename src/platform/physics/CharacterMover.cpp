/*
 * Moves a capsule in small steps and pushes it out of nearby solids after each one, which is what
 * makes it slide. The capsule is shaped once at the start and only translated by the running
 * offset; the transform is written once, at the end.
 */
#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace tp {

namespace {
constexpr int kMaxSteps = 4096;    // a runaway delta still ends
constexpr int kResolvePasses = 4;  // corners need more than one push
}  // namespace

WorldShape CharacterMover::ComputeShape() const {
  Pose p = WorldPose();
  return CapsuleCollider::MakeCapsule(p.origin, p.rotation, p.scale, radius, height, 1);
}

uint32_t CharacterMover::Move(const Vec3& delta) {
  flags_ = CollisionNone;
  // A NaN or infinite delta moves nothing and reports no contact.
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) return flags_;
  Transform& t = GetTransform();
  const Vec3 start = t.Position();
  const WorldShape shape0 = ComputeShape();
  float r = std::max(shape0.radius, 1e-3f);
  float skin = std::max(skinWidth, 0.0f);
  float len = glm::length(delta);

  // The solids near the whole move, found once; they do not move while this one does.
  WorldShape end = shape0.Translated(delta);
  // The margin takes in solids beside the straight path, where pushes may carry the capsule.
  Aabb sweep = shape0.Bounds().Union(end.Bounds()).Expanded(2 * r + skin);
  std::vector<PhysicsWorld::Solid> solids;
  // While inactive or disabled the list stays empty, so the full delta is applied.
  if (IsActiveAndEnabled()) Physics::Get().QuerySolids(sweep, collisionMask.value, &GetSceneObject(), solids);

  // Radius 0.5 and length 1 give 4 steps of 0.25. A zero delta still takes one step, so existing
  // overlaps are resolved.
  int steps = std::clamp(static_cast<int>(std::ceil(len / (0.5f * r))), 1, kMaxSteps);
  Vec3 step = delta / static_cast<float>(steps);
  Vec3 offset{0, 0, 0};
  for (int s = 0; s < steps; ++s) {
    offset += step;
    for (int pass = 0; pass < kResolvePasses; ++pass) {
      bool pushed = false;
      for (auto& solid : solids) {
        Vec3 push;
        if (!geom::PushOut(shape0.Translated(offset), solid.shape, skin, push)) continue;
        offset += push;
        pushed = true;
        float ny = push.y / std::max(glm::length(push), 1e-9f);
        // 0.7 is about the cosine of 45 degrees: steeper pushes count as floor or ceiling.
        flags_ |= ny > 0.7f ? CollisionBelow : (ny < -0.7f ? CollisionAbove : CollisionSides);
      }
      if (!pushed) break;
    }
  }
  t.SetPosition(start + offset);
  return flags_;
}

}  // namespace tp
