/*
 * Joins the static physics calls to the current engine's world and holds the program-wide layer
 * matrix. Shared creates the world on demand and hooks its contact pass into the engine; Get and
 * both Raycast forms go through it. The matrix is separate from any world: a world copies its rows
 * when constructed, so later edits here do not reach it.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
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
// One row per layer, one bit per other layer, all set at first. Being a function-local static, it
// is filled on first use, whatever the order of static initialisation.
std::array<uint32_t, 32>& DefaultContacts() {
  static std::array<uint32_t, 32> rows = [] {
    std::array<uint32_t, 32> r;
    r.fill(~0u);
    return r;
  }();
  return rows;
}
}  // namespace

// Writes both halves to keep the matrix symmetric: clearing (3, 5) clears bit 5 of row 3 and bit 3
// of row 5. Layers wrap to 0..31, so 32 means layer 0.
void Physics::SetDefaultLayerContacts(int layerA, int layerB, bool contact) {
  auto& rows = DefaultContacts();
  const uint32_t a = static_cast<uint32_t>(layerA & 31), b = static_cast<uint32_t>(layerB & 31);
  if (contact) {
    rows[a] |= 1u << b;
    rows[b] |= 1u << a;
  } else {
    rows[a] &= ~(1u << b);
    rows[b] &= ~(1u << a);
  }
}

bool Physics::DefaultLayerContacts(int layerA, int layerB) {
  return (DefaultContacts()[static_cast<size_t>(layerA & 31)] >> (layerB & 31)) & 1u;
}

uint32_t Physics::DefaultLayerContactRow(int layer) { return DefaultContacts()[static_cast<size_t>(layer & 31)]; }

void Physics::ResetDefaultLayerContacts() { DefaultContacts().fill(~0u); }

std::shared_ptr<PhysicsWorld> Physics::Shared() {
  return Engine::Current().World<PhysicsWorld>([](Engine& engine) {
    auto world = std::make_shared<PhysicsWorld>(engine);
    // The hook holds a plain pointer, so the world must live as long as this callback can run.
    engine.Systems().contacts.push_back([w = world.get()] { w->RunContactPass(); });
    return world;
  });
}

void Physics::RegisterTypes() {
  // The three shapes below take isTrigger and center from this table through Inherit.
  TypeBuilder<Collider>("Collider")
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Register();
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

// Can create the world, so even a first ray cast adds the contact hook.
PhysicsWorld& Physics::Get() { return *Shared(); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  return Get().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  return Get().Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace tp
