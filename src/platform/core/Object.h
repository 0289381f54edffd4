#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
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

  // Scene objects and components come from the object pool (see Object.cpp): objects made
  // one after another sit side by side in large blocks, so a pass over a scene walks
  // memory in creation order and touches few pages.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

  uint32_t SlotIndex() const { return slot_; }
  uint32_t Generation() const { return generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// One entry of the registry: the live object in it, and the generation that handles taken
// from that object carry.
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

class ObjectRegistry {
 public:
  // Returns the live object in slot `index` with generation `generation`, or null.
  static Object* Lookup(uint32_t index, uint32_t generation) {
    return IsAlive(index, generation) ? slots_[index].object : nullptr;
  }
  // Whether the object a handle was taken from still lives: one array read, no cast.
  static bool IsAlive(uint32_t index, uint32_t generation) {
    return index != 0 && index < slots_.size() && slots_[index].generation == generation;
  }
  static size_t LiveCount() { return live_; }

 private:
  friend class Object;
  static void Register(Object* object, uint32_t& slot, uint32_t& generation);
  static void Unregister(uint32_t slot);
  // Slot 0 is never used: a zero handle is empty.
  static inline std::vector<ObjectSlot> slots_ = std::vector<ObjectSlot>(1);
  static inline std::vector<uint32_t> free_;
  static inline size_t live_ = 0;
};

// A generation-checked reference. Reads as empty once its object is destroyed. It keeps
// the pointer it was made from and hands it out only while the object's slot still has
// the same generation, so reading one costs an array lookup, not a cast.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) {  // NOLINT: implicit on purpose, like assigning a reference
    if (object) {
      object_ = const_cast<T*>(object);
      index_ = object->SlotIndex();
      generation_ = object->Generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const { return ObjectRegistry::IsAlive(index_, generation_) ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsSet() const { return index_ != 0; }
  void Reset() {
    object_ = nullptr;
    index_ = generation_ = 0;
  }

  friend bool operator==(const Handle& a, const Handle& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 private:
  T* object_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace tp
