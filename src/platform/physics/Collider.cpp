#include "platform/physics/Collider.h"

#include <atomic>
#include <cstring>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace tp {

namespace {
std::atomic<uint64_t> g_nextSequence{1};
}

Collider::Collider() : sequence_(g_nextSequence++) {}

Collider::~Collider() {
  // Normally OnDisable already left the world; this covers a collider freed while enabled.
  if (auto w = world_.lock()) w->Remove(*this);
}

void Collider::OnEnable() {
  auto w = Physics::Shared();
  world_ = w;
  w->Add(*this);
}

void Collider::OnDisable() {
  // Leaving the world drops this collider's contacts without an exit call.
  if (auto w = world_.lock()) w->Remove(*this);
}

Collider::Pose Collider::WorldPose() const {
  const Transform& t = GetTransform();
  return {t.TransformPoint(center), t.Rotation(), t.LossyScale()};
}

const WorldShape& Collider::Shape() const {
  const uint64_t version = GetTransform().WorldVersion();
  const ShapeFields fields = Fields();
  // Compared bit for bit: the same bits make the same shape, NaN included.
  // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
  if (version != shapeVersion_ || std::memcmp(&center, &shapeCenter_, sizeof center) != 0 ||
      std::memcmp(fields.data(), shapeFields_.data(), sizeof fields) != 0) {
    // NOLINTEND(bugprone-suspicious-memory-comparison)
    shape_ = ComputeShape();
    bounds_ = shape_.Bounds();
    shapeVersion_ = version;
    shapeCenter_ = center;
    shapeFields_ = fields;
  }
  return shape_;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  float len = glm::length(ray.direction);
  if (!(len > 0)) return false;
  Vec3 dir = ray.direction / len;
  float d;
  Vec3 n;
  if (!geom::Raycast(Shape(), ray.origin, dir, maxDistance, d, n)) return false;
  hit.collider = this;
  hit.distance = d;
  hit.point = ray.origin + dir * d;
  hit.normal = n;
  return true;
}

}  // namespace tp
