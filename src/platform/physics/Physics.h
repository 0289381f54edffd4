#pragma once
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/Layers.h"
#include "platform/physics/Ray.h"

namespace tp {

class PhysicsWorld;

// The current engine's physics. The world is made the first time anything needs it and
// hooks its contact pass into the frame; it lives as long as the engine.
class Physics {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  // Every layer but "Ignore Raycast".
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);

  // Field tables of the colliders and the character mover.
  static void RegisterTypes();

  // The layer contact matrix every new world starts from, for the whole program (its
  // layers are the program's too): set before the scenes load. Every pair meets until
  // told otherwise; a world may still change its own copy.
  static void SetDefaultLayerContacts(int layerA, int layerB, bool contact);
  static bool DefaultLayerContacts(int layerA, int layerB);
  static uint32_t DefaultLayerContactRow(int layer);
  static void ResetDefaultLayerContacts();

  static PhysicsWorld& Get();
  static std::shared_ptr<PhysicsWorld> Shared();

  // The nearest collider the ray enters within maxDistance (Infinity: no limit) on a layer
  // of layerMask. `direction` need not be unit length.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers);
};

}  // namespace tp
