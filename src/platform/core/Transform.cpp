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

Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

void Transform::MarkDirty() {
  if (dirty_) return;  // the subtree is dirty already
  dirty_ = true;
  for (auto& child : owner_->Children()) child->GetTransform().MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  if (Transform* p = Parent()) {
    world_ = p->LocalToWorld() * LocalMatrix();
    worldRotation_ = glm::normalize(p->Rotation() * localRotation_);
    worldScale_ = p->LossyScale() * localScale_;
  } else {
    world_ = LocalMatrix();
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  inverseStale_ = true;
  dirty_ = false;
}

Mat4 Transform::LocalToWorld() const {
  UpdateWorld();
  return world_;
}

Mat4 Transform::WorldToLocal() const {
  UpdateWorld();
  if (inverseStale_) {
    worldInverse_ = glm::inverse(world_);
    inverseStale_ = false;
  }
  return worldInverse_;
}

Vec3 Transform::Position() const {
  if (!Parent()) return localPosition_;
  UpdateWorld();
  return Vec3(world_[3]);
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

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }

void Transform::Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(eulerDegrees)); }

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
  Vec3 d = worldTarget - Position();
  if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

}  // namespace tp
