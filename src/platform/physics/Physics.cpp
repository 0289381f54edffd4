#include "platform/physics/Physics.h"

#include <algorithm>
#include <vector>

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace tp {

namespace {
struct Entry {
  Engine* engine;
  std::weak_ptr<PhysicsWorld> world;
};
// The frame hook owns the world, so it dies with its engine; this list only finds it.
std::vector<Entry>& Worlds() {
  static std::vector<Entry> worlds;
  return worlds;
}
}  // namespace

std::shared_ptr<PhysicsWorld> Physics::Shared() {
  Engine& engine = Engine::Current();
  auto& worlds = Worlds();
  std::erase_if(worlds, [](const Entry& e) { return e.world.expired(); });
  for (auto& e : worlds)
    if (e.engine == &engine)
      if (auto w = e.world.lock()) return w;
  auto world = std::make_shared<PhysicsWorld>(engine);
  engine.Systems().contacts.push_back([world] { world->RunContactPass(); });
  worlds.push_back({&engine, world});
  return world;
}

void Physics::RegisterTypes() {
  TypeBuilder<Collider>("Collider").Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center).Register();
  TypeBuilder<BoxCollider>("BoxCollider").Inherit<Collider>().Field("size", &BoxCollider::size).Register();
  TypeBuilder<SphereCollider>("SphereCollider").Inherit<Collider>().Field("radius", &SphereCollider::radius).Register();
  TypeBuilder<CapsuleCollider>("CapsuleCollider")
      .Inherit<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction)
      .Register();
  // A mover is never a trigger, so it takes only the centre from the base table.
  TypeBuilder<CharacterMover>("CharacterMover")
      .Property("center", &CharacterMover::GetCenter, &CharacterMover::SetCenter)
      .Field("radius", &CharacterMover::radius)
      .Field("height", &CharacterMover::height)
      .Field("skinWidth", &CharacterMover::skinWidth)
      .Field("collisionMask", &CharacterMover::collisionMask)
      .Register();
}

PhysicsWorld& Physics::Get() { return *Shared(); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  return Get().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  return Get().Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace tp
