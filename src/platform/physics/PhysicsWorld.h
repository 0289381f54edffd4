#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Ray.h"
#include "platform/physics/WorldShape.h"

namespace tp {

class Collider;
class Engine;
class SceneObject;

// The colliders of one engine, its trigger contact pass and its queries. Reach it through
// Physics::Get(); it is made on first use and runs its pass at step 3 of every frame.
class PhysicsWorld {
 public:
  // How the contact pass finds candidate pairs. Grid is the real one (with few colliders it
  // sorts and sweeps); AllPairs checks the bounds of every pair, then the exact test, and is
  // kept as the reference the grid is checked and measured against.
  enum class Broadphase { Grid, AllPairs };

  // One touching pair; `a` is the collider created first.
  struct Contact {
    uint64_t lo = 0, hi = 0;
    Handle<Collider> a, b;
  };

  explicit PhysicsWorld(Engine& engine);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Engine& GetEngine() const { return *engine_; }

  // Colliders join while active and enabled (Collider::OnEnable / OnDisable).
  void Add(Collider& c);
  void Remove(Collider& c);
  const std::vector<Collider*>& Colliders() const { return colliders_; }

  // Finds every overlapping pair with at least one trigger, then calls, on every component
  // of both colliders' objects: OnTriggerExit for pairs that parted, OnTriggerEnter for new
  // ones, OnTriggerStay for the rest; within each kind by the creation order of the pair.
  // A collider that left the world (deactivated, disabled, destroyed) gets no exit.
  void RunContactPass();
  const std::vector<Contact>& Contacts() const { return contacts_; }
  void SetBroadphase(Broadphase b) { broadphase_ = b; }

  // Which layers make contacts with which. A world starts from the program's matrix
  // (Physics::SetDefaultLayerContacts; every pair meets until the program says otherwise).
  void SetLayerContacts(int layerA, int layerB, bool contact);
  bool LayerContacts(int layerA, int layerB) const { return (contactMask_[layerA & 31] >> (layerB & 31)) & 1u; }
  Broadphase GetBroadphase() const { return broadphase_; }

  // The nearest collider on one of the mask's layers that the ray enters within
  // maxDistance (triggers included; a ray starting inside a collider passes through it).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
               uint32_t layerMask = 0xFFFFFFFFu) const;

  // Solid colliders whose bounds meet `box`, on a layer of `layerMask`, leaving out those
  // on `ignore` and its children. Shapes are in world space now.
  struct Solid {
    Collider* collider;
    WorldShape shape;
  };
  void QuerySolids(const Aabb& box, uint32_t layerMask, const SceneObject* ignore, std::vector<Solid>& out) const;

 private:
  struct Proxy {
    Aabb bounds;
    const WorldShape* shape;  // the collider's own, unchanged while the pass looks for pairs
    Collider* collider;
    uint32_t layerBit;
    uint32_t contacts;  // the layers it makes contacts with
    bool trigger;
  };
  void FindPairs(std::vector<std::pair<uint32_t, uint32_t>>& pairs);
  void FindPairsGrid(std::vector<std::pair<uint32_t, uint32_t>>& pairs);
  // Solid against solid reports nothing; then the layers and the bounds must allow a contact.
  static bool MayTouch(const Proxy& p, const Proxy& q) {
    return (p.trigger || q.trigger) && (p.contacts & q.layerBit) && p.bounds.Overlaps(q.bounds);
  }
  void TryPair(uint32_t i, uint32_t j, std::vector<std::pair<uint32_t, uint32_t>>& pairs) const;

  Engine* engine_;
  std::vector<Collider*> colliders_;
  std::vector<Contact> contacts_;  // sorted by (lo, hi)
  Broadphase broadphase_ = Broadphase::Grid;
  // Scratch kept between passes so a frame allocates nothing once warm.
  std::vector<Proxy> proxies_;
  std::vector<std::pair<uint32_t, uint32_t>> pairs_;
  std::vector<Contact> current_;
  struct CellEntry {
    uint64_t key;
    uint32_t proxy;
  };
  std::vector<CellEntry> cells_, placed_;
  std::vector<uint32_t> bucketStart_;
  std::vector<float> median_;
  struct CellBox {
    Collider* collider;
    int32_t lo[3], hi[3];  // the cells its bounds cover; all below the grid for a large one
  };
  std::vector<CellBox> boxes_, keptBoxes_;  // this pass's, and those the grid was built from
  float gridCell_ = 0;
  uint32_t gridBits_ = 4;  // the grid has 2^gridBits_ buckets
  uint32_t BucketOf(uint64_t key) const;
  std::vector<uint32_t> moved_;   // colliders in other cells than the grid holds them in
  std::vector<uint8_t> isMoved_;  // by proxy
  std::vector<uint32_t> large_;
  std::vector<float> extents_;
  uint32_t contactMask_[32];
  std::vector<uint32_t> order_;  // sweep order of the proxies (few colliders)
  struct SweepEntry {
    float min, max;
    uint32_t proxy;
  };
  std::vector<SweepEntry> sweep_;
  int sweepAxis_ = -1;
  std::vector<Contact> exits_, enters_, stays_;  // this pass's deliveries, kept for their storage
};

}  // namespace tp
