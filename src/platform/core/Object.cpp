#include "platform/core/Object.h"

#include <cassert>

namespace tp {

Object::Object() { ObjectRegistry::Register(this, slot_, generation_); }
Object::~Object() { ObjectRegistry::Unregister(slot_); }

void ObjectRegistry::Register(Object* object, uint32_t& slot, uint32_t& generation) {
  if (free_.empty()) {
    slots_.push_back({});
    slot = static_cast<uint32_t>(slots_.size() - 1);
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  slots_[slot].object = object;
  generation = slots_[slot].generation;
  ++live_;
}

void ObjectRegistry::Unregister(uint32_t slot) {
  assert(slot < slots_.size() && slots_[slot].object);
  slots_[slot].object = nullptr;
  ++slots_[slot].generation;
  free_.push_back(slot);
  --live_;
}

}  // namespace tp
