#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

namespace tp {

class SceneObject;

// The cached world pose of a transform: what reading a world position touches (the flag
// and the matrix's last column), kept together. Standard layout, so the offsets below are
// the compiler's, and the engine's update loop can ask for these lines ahead of an Update.
struct WorldPose {
  bool dirty = true;         // when set, every descendant's is set too
  bool inverseStale = true;  // the transform's inverse lags the matrix
  uint64_t version = 0;
  Mat4 matrix{1.0f};
};
static_assert(std::is_standard_layout_v<WorldPose>, "offsetof below needs a standard-layout WorldPose");
static_assert(sizeof(Mat4) == 4 * sizeof(Vec4), "the matrix is four columns side by side");
// Where reading the world position reads, from the pose's address.
inline constexpr size_t kPoseDirtyAt = offsetof(WorldPose, dirty);
inline constexpr size_t kPosePositionAt = offsetof(WorldPose, matrix) + 3 * sizeof(Vec4);

// Local pose of a scene object; the world pose is derived through the parents.
// Hierarchy calls are forwarded to the owning SceneObject.
class Transform : public Object {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject& GetSceneObject() const { return *owner_; }

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
  }
  Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

  Vec3 Position() const {
    UpdateWorld();
    return Vec3(pose_.matrix[3]);
  }
  void SetPosition(const Vec3& world);
  Quat Rotation() const;
  void SetRotation(const Quat& world);
  Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * math::Forward; }
  Vec3 Up() const { return Rotation() * math::Up; }
  Vec3 Right() const { return Rotation() * math::Right; }

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }

  void Translate(const Vec3& delta) { SetPosition(Position() + delta); }  // world space
  void Rotate(const Vec3& eulerDegrees);                                  // about the local axes
  void LookAt(const Vec3& worldTarget, const Vec3& up = math::Up);

  // Hierarchy helpers, the same as on the scene object.
  Transform* Parent() const;
  int ChildCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view path) const;
  void SetParent(Transform* parent, bool worldPositionStays = true);

  // The world pose is cached and recomputed only after this transform or one of its
  // ancestors changed; a change marks the whole subtree (the scene object calls this when
  // it moves to another parent).
  void MarkDirty();

  // Changes whenever the world pose is recomputed, and never comes back: equal versions
  // mean an unchanged world pose, so derived data (a collider's world shape) can be kept.
  uint64_t WorldVersion() const {
    UpdateWorld();
    return pose_.version;
  }

 private:
  friend class Engine;  // its update loop asks for the pose's lines ahead of an Update
  void UpdateWorld() const {
    if (pose_.dirty) RecomputeWorld();
  }
  void RecomputeWorld() const;

  // Ordered by use: reading a world position touches the first cache line or two, and the
  // inverse, needed only to set a child's world pose, comes last.
  SceneObject* owner_;
  mutable WorldPose pose_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable Mat4 worldInverse_{1.0f};
  static inline uint64_t nextWorldVersion_ = 1;
};

}  // namespace tp
