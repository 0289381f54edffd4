#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/Component.h"
#include "platform/physics/Ray.h"
#include "platform/physics/WorldShape.h"

namespace tp {

class PhysicsWorld;

// Base of every collider: a volume that takes part in the world's contact pass and ray
// casts while it is active and enabled. Its layer is its scene object's layer.
// A trigger reports contacts; a solid collider also stops character movers.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0, 0, 0};  // in the object's local space

  ~Collider() override;

  int Layer() const { return GetSceneObject().Layer(); }
  // Creation order: the stable order in which contacts are delivered.
  uint64_t Sequence() const { return sequence_; }

  // The volume in world space, from the object's position, rotation and lossy scale.
  virtual WorldShape ComputeShape() const = 0;
  // The same, kept until the world pose or one of the shape's fields changes.
  const WorldShape& Shape() const;
  const Aabb& Bounds() const {
    Shape();
    return bounds_;
  }

  // This collider alone, whatever its layer (Physics::Raycast searches them all).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity());

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider();
  // The world position of `center` and the object's world rotation and lossy scale.
  struct Pose {
    Vec3 origin;
    Quat rotation;
    Vec3 scale;
  };
  Pose WorldPose() const;
  // Every field besides `center` that the shape is made from; equal fields and an equal
  // world pose give an equal shape.
  using ShapeFields = std::array<float, 4>;
  virtual ShapeFields Fields() const = 0;

 private:
  friend class PhysicsWorld;
  std::weak_ptr<PhysicsWorld> world_;
  uint64_t sequence_ = 0;
  size_t worldIndex_ = static_cast<size_t>(-1);
  mutable WorldShape shape_;
  mutable Aabb bounds_;
  mutable uint64_t shapeVersion_ = 0;  // of the transform's world pose; 0: never computed
  mutable Vec3 shapeCenter_{0, 0, 0};
  mutable ShapeFields shapeFields_{};
};

}  // namespace tp
