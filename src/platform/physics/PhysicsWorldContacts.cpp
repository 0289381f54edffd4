// The trigger contact pass: broadphase, exact tests, and delivery of enter / stay / exit.
#include <algorithm>
#include <cstring>
#include <limits>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace tp {

namespace {

// Below this many colliders every structure costs more than testing all pairs.
constexpr size_t kGridMinimum = 48;
// Up to this many, every pair's bounds are looked at (the sweep's sort costs more).
constexpr uint32_t kPlainMaximum = 12;
// A collider wider than this many cells is tested against everyone instead of being
// spread over a great many cells (the drawing surface, the water, long walls).
constexpr float kLargeCells = 4.0f;
constexpr int kCellBits = 21;
constexpr int64_t kCellOffset = int64_t{1} << (kCellBits - 1);

bool InPass(const Collider& c) {
  if (!c.IsActiveAndEnabled()) return false;
  for (const SceneObject* o = &c.GetSceneObject(); o; o = o->Parent())
    if (o->IsDestroyPending()) return false;
  return true;
}

// A character's own parts (same object, or one above the other) never touch each other.
bool Related(const SceneObject* x, const SceneObject* y) {
  for (const SceneObject* p = x; p; p = p->Parent())
    if (p == y) return true;
  for (const SceneObject* p = y->Parent(); p; p = p->Parent())
    if (p == x) return true;
  return false;
}

int64_t CellOf(float v, float inv) {
  float c = std::floor(v * inv);
  c = std::clamp(c, static_cast<float>(-kCellOffset), static_cast<float>(kCellOffset - 1));
  return static_cast<int64_t>(c);
}

uint64_t CellKey(int64_t x, int64_t y, int64_t z) {
  auto u = [](int64_t v) { return static_cast<uint64_t>(v + kCellOffset); };
  return (u(x) << (2 * kCellBits)) | (u(y) << kCellBits) | u(z);
}

enum class Kind { Enter, Stay, Exit };

Component::Hook HookOf(Kind kind) {
  return kind == Kind::Enter ? Component::kEnterHook : kind == Kind::Stay ? Component::kStayHook : Component::kExitHook;
}

// Calls the handlers on `self`'s object. Both colliders are in the pass on entry; only a
// handler can change that, so they are looked at again after each call. False when a
// handler took either out.
bool Notify(Kind kind, const Handle<Collider>& self, const Handle<Collider>& other) {
  Collider* me = self.Get();
  Collider* them = other.Get();
  const Component::Hook hook = HookOf(kind);
  // Handlers may add, remove or deactivate anything: walk a snapshot by handle. Its storage
  // is reused (contacts are delivered one at a time), so a pass allocates nothing. Components
  // known to have no handler of this kind are left out; most objects then have none.
  static std::vector<Handle<Component>> targets;
  targets.clear();
  for (auto& c : me->GetSceneObject().Components())
    if (c->MayHandle(hook)) targets.emplace_back(c.get());
  for (size_t i = 0; i < targets.size(); ++i) {
    Component* target = targets[i].Get();
    if (!target) continue;
    switch (kind) {
      case Kind::Enter:
        target->OnTriggerEnter(*them);
        break;
      case Kind::Stay:
        target->OnTriggerStay(*them);
        break;
      case Kind::Exit:
        target->OnTriggerExit(*them);
        break;
    }
    me = self.Get();
    them = other.Get();
    if (!me || !them || !InPass(*me) || !InPass(*them)) return false;
  }
  return true;
}

bool Listens(const Collider& c, Component::Hook hook) {
  for (auto& component : c.GetSceneObject().Components())
    if (component->MayHandle(hook)) return true;
  return false;
}

void Deliver(Kind kind, const PhysicsWorld::Contact& c) {
  Collider* a = c.a.Get();
  Collider* b = c.b.Get();
  if (!a || !b) return;
  // Most touching pairs (pickups overlapping each other) have no handler on either side.
  const Component::Hook hook = HookOf(kind);
  if (!Listens(*a, hook) && !Listens(*b, hook)) return;
  if (!InPass(*a) || !InPass(*b)) return;
  if (Notify(kind, c.a, c.b)) Notify(kind, c.b, c.a);
}

bool KeyLess(const PhysicsWorld::Contact& x, const PhysicsWorld::Contact& y) {
  return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
}

}  // namespace

// Neighbouring cells along z land in neighbouring buckets, so a pass over a row of cells walks
// the buckets in order; the other axes spread rows apart.
uint32_t PhysicsWorld::BucketOf(uint64_t key) const {
  const uint64_t mask = (uint64_t{1} << gridBits_) - 1;
  const uint64_t cellMask = (uint64_t{1} << kCellBits) - 1;
  const uint64_t x = key >> (2 * kCellBits), y = (key >> kCellBits) & cellMask, z = key & cellMask;
  return static_cast<uint32_t>((z + y * 0x9E3779B1ull + x * 0x85EBCA77ull) & mask);
}

void PhysicsWorld::TryPair(uint32_t i, uint32_t j, std::vector<std::pair<uint32_t, uint32_t>>& pairs) const {
  const Proxy& p = proxies_[i];
  const Proxy& q = proxies_[j];
  if (!MayTouch(p, q)) return;
  if (Related(&p.collider->GetSceneObject(), &q.collider->GetSceneObject())) return;
  if (geom::Overlap(*p.shape, *q.shape)) pairs.emplace_back(i, j);
}

void PhysicsWorld::FindPairs(std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  pairs.clear();
  uint32_t n = static_cast<uint32_t>(proxies_.size());
  if (broadphase_ == Broadphase::AllPairs) {
    // The reference: every pair, the bounds first, then the exact test.
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t j = i + 1; j < n; ++j) TryPair(i, j, pairs);
    return;
  }
  if (n >= kGridMinimum) {
    FindPairsGrid(pairs);
    return;
  }
  if (n <= kPlainMaximum) {
    // A handful: sorting costs more than looking at every pair's bounds.
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t j = i + 1; j < n; ++j) TryPair(i, j, pairs);
    return;
  }
  // Few colliders: sort and sweep along the axis they spread most on, so pairs that are
  // apart along it are never looked at.
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Proxy& p : proxies_) {
    lo = glm::min(lo, p.bounds.min);
    hi = glm::max(hi, p.bounds.max);
  }
  Vec3 spread = hi - lo;
  int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  // Last pass's order is nearly right (things move a little per frame): an insertion sort
  // from it costs about one look per collider.
  if (order_.size() != n || axis != sweepAxis_) {
    order_.resize(n);
    for (uint32_t i = 0; i < n; ++i) order_[i] = i;
    sweepAxis_ = axis;
  }
  sweep_.resize(n);
  for (uint32_t a = 0; a < n; ++a) {
    const Aabb& b = proxies_[order_[a]].bounds;
    sweep_[a] = {b.min[axis], b.max[axis], order_[a]};
  }
  for (uint32_t a = 1; a < n; ++a) {
    const SweepEntry moving = sweep_[a];
    uint32_t b = a;
    for (; b > 0 && sweep_[b - 1].min > moving.min; --b) sweep_[b] = sweep_[b - 1];
    sweep_[b] = moving;
  }
  for (uint32_t a = 0; a < n; ++a) {
    order_[a] = sweep_[a].proxy;
    const uint32_t i = sweep_[a].proxy;
    const float end = sweep_[a].max;
    const Proxy& p = proxies_[i];
    for (uint32_t b = a + 1; b < n && sweep_[b].min <= end; ++b) {
      const uint32_t j = sweep_[b].proxy;
      const Proxy& q = proxies_[j];
      // The cheap refusals inline, before the call.
      if (!MayTouch(p, q)) continue;
      TryPair(std::min(i, j), std::max(i, j), pairs);
    }
  }
}

// A uniform grid sized from the typical collider: each collider goes into the cells its
// bounds cover, and a pair is reported only from the cell holding the lower corner of the
// overlap of their bounds, so it comes out once however many cells they share. The cells
// are hashed into buckets and placed by a counting sort (two linear passes, storage kept
// between passes); a bucket may hold several cells, so entries pair only on equal keys.
void PhysicsWorld::FindPairsGrid(std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  uint32_t n = static_cast<uint32_t>(proxies_.size());
  extents_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    Vec3 e = proxies_[i].bounds.max - proxies_[i].bounds.min;
    extents_[i] = std::max({e.x, e.y, e.z});
  }
  median_.assign(extents_.begin(), extents_.end());
  std::nth_element(median_.begin(), median_.begin() + n / 2, median_.end());
  float cell = std::max(median_[n / 2] * 2.0f, 1e-3f);
  float inv = 1.0f / cell;

  // Each collider's cells this pass; when none moved to other cells (and the cell size held),
  // last pass's grid is still right and is kept.
  boxes_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    CellBox& box = boxes_[i];
    box.collider = proxies_[i].collider;
    if (extents_[i] > cell * kLargeCells || !std::isfinite(extents_[i])) {
      box.lo[0] = box.lo[1] = box.lo[2] = box.hi[0] = box.hi[1] = box.hi[2] = -1 - static_cast<int32_t>(kCellOffset);
      continue;
    }
    const Aabb& b = proxies_[i].bounds;
    for (int k = 0; k < 3; ++k) {
      box.lo[k] = static_cast<int32_t>(CellOf(b.min[k], inv));
      box.hi[k] = static_cast<int32_t>(CellOf(b.max[k], inv));
    }
  }
  // Colliders now in other cells than the grid holds them in. A few (the swimmer, a shark)
  // are taken out of the grid and looked up in it instead of rebuilding it; once many have
  // moved, or the cell size or the set of colliders changed, it is built again.
  auto large = [](const CellBox& b) { return b.lo[0] < -static_cast<int32_t>(kCellOffset); };
  bool rebuild = cell != gridCell_ || keptBoxes_.size() != n;
  moved_.clear();
  for (uint32_t i = 0; i < n && !rebuild; ++i) {
    const CellBox& now = boxes_[i];
    const CellBox& was = keptBoxes_[i];
    if (std::memcmp(&now, &was, sizeof(CellBox)) == 0) continue;
    if (now.collider != was.collider || large(now) || large(was) || moved_.size() >= n / 16) rebuild = true;
    moved_.push_back(i);
  }
  gridCell_ = cell;
  if (rebuild) {
    moved_.clear();
    keptBoxes_.swap(boxes_);
    cells_.clear();
    large_.clear();
    for (uint32_t i = 0; i < n; ++i) {
      const CellBox& box = keptBoxes_[i];
      if (large(box)) {
        large_.push_back(i);
        continue;
      }
      for (int64_t x = box.lo[0]; x <= box.hi[0]; ++x)
        for (int64_t y = box.lo[1]; y <= box.hi[1]; ++y)
          for (int64_t z = box.lo[2]; z <= box.hi[2]; ++z) cells_.push_back({CellKey(x, y, z), i});
    }
    // At least as many buckets as entries, a power of two.
    uint32_t bits = 4;
    while ((size_t{1} << bits) < cells_.size()) ++bits;
    gridBits_ = bits;
    const uint32_t buckets = 1u << bits;
    // Counts, then each bucket's end; entries placed from the last one down, so every bucket
    // ends at its start and holds its entries in proxy order (the lower proxy first).
    bucketStart_.assign(buckets + 1, 0);
    for (const CellEntry& e : cells_) ++bucketStart_[BucketOf(e.key)];
    for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    placed_.resize(cells_.size());
    for (size_t k = cells_.size(); k-- > 0;) placed_[--bucketStart_[BucketOf(cells_[k].key)]] = cells_[k];
  }
  isMoved_.assign(n, 0);
  for (uint32_t i : moved_) isMoved_[i] = 1;

  // Pairs of colliders still where the grid has them.
  const uint32_t buckets = static_cast<uint32_t>(bucketStart_.size() - 1);
  for (uint32_t b = 0; b < buckets; ++b) {
    const uint32_t start = bucketStart_[b], end = bucketStart_[b + 1];
    for (uint32_t u = start; u + 1 < end; ++u)
      for (uint32_t v = u + 1; v < end; ++v) {
        if (placed_[u].key != placed_[v].key) continue;
        uint32_t i = placed_[u].proxy, j = placed_[v].proxy;
        if (isMoved_[i] | isMoved_[j]) continue;
        const Aabb& a = proxies_[i].bounds;
        const Aabb& c = proxies_[j].bounds;
        if (!a.Overlaps(c)) continue;
        Vec3 corner = glm::max(a.min, c.min);
        if (CellKey(CellOf(corner.x, inv), CellOf(corner.y, inv), CellOf(corner.z, inv)) != placed_[u].key) continue;
        TryPair(i, j, pairs);
      }
  }
  // Each moved collider's cells looked up in the grid (the same lower-corner rule), then the
  // moved ones among themselves.
  for (uint32_t i : moved_) {
    const CellBox& box = boxes_[i];
    const Aabb& a = proxies_[i].bounds;
    for (int64_t x = box.lo[0]; x <= box.hi[0]; ++x)
      for (int64_t y = box.lo[1]; y <= box.hi[1]; ++y)
        for (int64_t z = box.lo[2]; z <= box.hi[2]; ++z) {
          const uint64_t key = CellKey(x, y, z);
          const uint32_t b = BucketOf(key);
          for (uint32_t u = bucketStart_[b]; u < bucketStart_[b + 1]; ++u) {
            if (placed_[u].key != key) continue;
            const uint32_t j = placed_[u].proxy;
            if (isMoved_[j]) continue;
            const Aabb& c = proxies_[j].bounds;
            if (!a.Overlaps(c)) continue;
            Vec3 corner = glm::max(a.min, c.min);
            if (CellKey(CellOf(corner.x, inv), CellOf(corner.y, inv), CellOf(corner.z, inv)) != key) continue;
            TryPair(std::min(i, j), std::max(i, j), pairs);
          }
        }
  }
  for (size_t u = 0; u < moved_.size(); ++u)
    for (size_t v = u + 1; v < moved_.size(); ++v) TryPair(moved_[u], moved_[v], pairs);

  // Large colliders against everything; two large ones meet once.
  for (size_t k = 0; k < large_.size(); ++k) {
    uint32_t l = large_[k];
    for (uint32_t j = 0; j < n; ++j) {
      if (j == l) continue;
      bool jLarge = extents_[j] > cell * kLargeCells || !std::isfinite(extents_[j]);
      if (jLarge && j < l) continue;
      TryPair(std::min(l, j), std::max(l, j), pairs);
    }
  }
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {
  for (int layer = 0; layer < 32; ++layer) contactMask_[layer] = Physics::DefaultLayerContactRow(layer);
}

void PhysicsWorld::SetLayerContacts(int layerA, int layerB, bool contact) {
  uint32_t a = static_cast<uint32_t>(layerA & 31), b = static_cast<uint32_t>(layerB & 31);
  if (contact) {
    contactMask_[a] |= 1u << b;
    contactMask_[b] |= 1u << a;
  } else {
    contactMask_[a] &= ~(1u << b);
    contactMask_[b] &= ~(1u << a);
  }
}

void PhysicsWorld::RunContactPass() {
  proxies_.clear();
  for (Collider* c : colliders_) {
    const uint32_t layer = static_cast<uint32_t>(c->GetSceneObject().Layer()) & 31;
    if (contactMask_[layer] == 0 || !InPass(*c)) continue;  // a layer that touches nothing
    const WorldShape& shape = c->Shape();
    proxies_.push_back({c->bounds_, &shape, c, 1u << layer, contactMask_[layer], c->isTrigger});
  }
  FindPairs(pairs_);

  current_.clear();
  for (auto [i, j] : pairs_) {
    Collider* a = proxies_[i].collider;
    Collider* b = proxies_[j].collider;
    if (a->Sequence() > b->Sequence()) std::swap(a, b);
    current_.push_back({a->Sequence(), b->Sequence(), Handle<Collider>(a), Handle<Collider>(b)});
  }
  std::sort(current_.begin(), current_.end(), KeyLess);

  // Merge last pass's pairs with this pass's: both sorted by key.
  std::vector<Contact>& exits = exits_;
  std::vector<Contact>& enters = enters_;
  std::vector<Contact>& stays = stays_;
  exits.clear();
  enters.clear();
  stays.clear();
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < current_.size()) {
    if (j == current_.size() || (i < contacts_.size() && KeyLess(contacts_[i], current_[j]))) {
      exits.push_back(contacts_[i++]);
    } else if (i == contacts_.size() || KeyLess(current_[j], contacts_[i])) {
      enters.push_back(current_[j++]);
    } else {
      stays.push_back(current_[j++]);
      ++i;
    }
  }
  contacts_.swap(current_);

  // Exits first: leaving one bubble and entering the next in the same step ends "inside".
  for (auto& c : exits) Deliver(Kind::Exit, c);
  for (auto& c : enters) Deliver(Kind::Enter, c);
  for (auto& c : stays) Deliver(Kind::Stay, c);
}

}  // namespace tp
