#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace tp {

Transform* Transform::Parent() const {
  SceneObject* p = owner_->Parent();
  return p ? &p->GetTransform() : nullptr;
}
int Transform::ChildCount() const { return owner_->ChildCount(); }
Transform* Transform::GetChild(int index) const {
  SceneObject* c = owner_->GetChild(index);
  return c ? &c->GetTransform() : nullptr;
}
Transform* Transform::Find(std::string_view path) const {
  SceneObject* c = owner_->Find(path);
  return c ? &c->GetTransform() : nullptr;
}
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_->SetParent(parent ? &parent->GetSceneObject() : nullptr, worldPositionStays);
}

namespace {
// a * b for two position-rotation-scale matrices (bottom rows 0 0 0 1): the bottom row
// needs no arithmetic, which leaves under half of a full 4x4 product.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int i = 0; i < 3; ++i) r[i] = a[0] * b[i].x + a[1] * b[i].y + a[2] * b[i].z;
  r[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
  return r;
}
}  // namespace

Mat4 Transform::LocalMatrix() const {
  // translate * rotate * scale, built in place.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  Mat4 m;
  m[0] = Vec4(r[0] * localScale_.x, 0.0f);
  m[1] = Vec4(r[1] * localScale_.y, 0.0f);
  m[2] = Vec4(r[2] * localScale_.z, 0.0f);
  m[3] = Vec4(localPosition_, 1.0f);
  return m;
}

void Transform::MarkDirty() {
  if (pose_.dirty) return;  // the subtree is dirty already
  pose_.dirty = true;
  for (auto& child : owner_->Children()) child->GetTransform().MarkDirty();
}

void Transform::RecomputeWorld() const {
  if (const Transform* p = Parent()) {
    p->UpdateWorld();
    pose_.matrix = AffineProduct(p->pose_.matrix, LocalMatrix());
    worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
    worldScale_ = p->worldScale_ * localScale_;
  } else {
    pose_.matrix = LocalMatrix();
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  pose_.inverseStale = true;
  pose_.dirty = false;
  pose_.version = nextWorldVersion_++;
}

Mat4 Transform::LocalToWorld() const {
  UpdateWorld();
  return pose_.matrix;
}

Mat4 Transform::WorldToLocal() const {
  UpdateWorld();
  if (pose_.inverseStale) {
    worldInverse_ = glm::inverse(pose_.matrix);
    pose_.inverseStale = false;
  }
  return worldInverse_;
}

void Transform::SetPosition(const Vec3& world) {
  Transform* p = Parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const {
  if (!Parent()) return localRotation_;
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& world) {
  Transform* p = Parent();
  SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

Vec3 Transform::LossyScale() const {
  if (!Parent()) return localScale_;
  UpdateWorld();
  return worldScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  UpdateWorld();
  return Vec3(pose_.matrix[0] * local.x + pose_.matrix[1] * local.y + pose_.matrix[2] * local.z + pose_.matrix[3]);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }

void Transform::Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(eulerDegrees)); }

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
  Vec3 d = worldTarget - Position();
  if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

}  // namespace tp
