#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

namespace tp {

// Which sides a Move touched something solid on (bits).
enum CollisionFlags : uint32_t { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

// An upright capsule moved by a vector. It stops against solid colliders on the layers
// of `collisionMask` and slides along them; triggers and its own object's colliders never
// stop it. It is itself a solid collider, so trigger volumes see it.
class CharacterMover : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  // Kept between the capsule and what it rests against, so rounding never lets it sink in.
  float skinWidth = 0.01f;
  LayerMask collisionMask;

  CharacterMover() { isTrigger = false; }

  // Moves the object by `delta` in world space as far as the solids allow, sliding along
  // them. Long moves are cut into steps no longer than half the radius, so that even a
  // wall of no thickness cannot be jumped over.
  uint32_t Move(const Vec3& delta);
  uint32_t LastCollisionFlags() const { return flags_; }

  Vec3 GetCenter() const { return center; }
  void SetCenter(Vec3 c) { center = c; }

  WorldShape ComputeShape() const override;

 protected:
  ShapeFields Fields() const override { return {radius, height, 0, 0}; }

 private:
  uint32_t flags_ = CollisionNone;
};

}  // namespace tp
