#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tp {

// Base of everything a handle can point at: scene objects, transforms and components.
// Each live object owns one slot of the registry; a slot's generation rises when the
// object dies, so handles taken earlier read as empty instead of dangling.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t SlotIndex() const { return slot_; }
  uint32_t Generation() const { return generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

class ObjectRegistry {
 public:
  // Returns the live object in slot `index` with generation `generation`, or null.
  static Object* Lookup(uint32_t index, uint32_t generation);
  static size_t LiveCount();

 private:
  friend class Object;
  static void Register(Object* object, uint32_t& slot, uint32_t& generation);
  static void Unregister(uint32_t slot);
};

// A generation-checked reference. Reads as empty once its object is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) {  // NOLINT: implicit on purpose, like assigning a reference
    if (object) {
      index_ = object->SlotIndex();
      generation_ = object->Generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const {
    if (index_ == 0) return nullptr;
    Object* o = ObjectRegistry::Lookup(index_, generation_);
    if constexpr (std::is_same_v<T, Object>) {
      return o;
    } else {
      return o ? dynamic_cast<T*>(o) : nullptr;
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsSet() const { return index_ != 0; }
  void Reset() { index_ = generation_ = 0; }

  friend bool operator==(const Handle& a, const Handle& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace tp
