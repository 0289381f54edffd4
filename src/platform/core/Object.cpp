#include "platform/core/Object.h"

#include <cassert>

namespace tp {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct Table {
  std::vector<Slot> slots{1};  // slot 0 is never used: a zero handle is empty
  std::vector<uint32_t> free;
  size_t live = 0;
};
Table& TheTable() {
  static Table table;
  return table;
}
}  // namespace

Object::Object() { ObjectRegistry::Register(this, slot_, generation_); }
Object::~Object() { ObjectRegistry::Unregister(slot_); }

void ObjectRegistry::Register(Object* object, uint32_t& slot, uint32_t& generation) {
  Table& t = TheTable();
  if (t.free.empty()) {
    t.slots.push_back({});
    slot = static_cast<uint32_t>(t.slots.size() - 1);
  } else {
    slot = t.free.back();
    t.free.pop_back();
  }
  t.slots[slot].object = object;
  generation = t.slots[slot].generation;
  ++t.live;
}

void ObjectRegistry::Unregister(uint32_t slot) {
  Table& t = TheTable();
  assert(slot < t.slots.size() && t.slots[slot].object);
  t.slots[slot].object = nullptr;
  ++t.slots[slot].generation;
  t.free.push_back(slot);
  --t.live;
}

Object* ObjectRegistry::Lookup(uint32_t index, uint32_t generation) {
  Table& t = TheTable();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.object : nullptr;
}

size_t ObjectRegistry::LiveCount() { return TheTable().live; }

}  // namespace tp
