#include "platform/core/Object.h"

#include <array>
#include <cassert>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Sanitizer builds keep the plain allocator, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define TP_PLAIN_OBJECT_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TP_PLAIN_OBJECT_ALLOCATION 1
#endif
#endif

namespace tp {

#ifndef TP_PLAIN_OBJECT_ALLOCATION
namespace {
// Objects are carved in creation order from 2 MB blocks (backed by huge pages where the
// system offers them: thousands of creatures then cost a few TLB entries instead of
// thousands). Freed memory goes to a free list per 16-byte size class and is reused by the
// next object of that size. Like the registry, this is for the main thread only.
class ObjectPool {
 public:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargest = 2048;  // bigger objects go to the global heap
  static constexpr std::size_t kBlock = std::size_t{2} << 20;

  void* Allocate(std::size_t size) {
    const std::size_t cls = Class(size);
    if (void* p = free_[cls]) {
      free_[cls] = *static_cast<void**>(p);
      return p;
    }
    const std::size_t bytes = cls * kGrain;
    if (static_cast<std::size_t>(end_ - next_) < bytes) NewBlock();
    void* p = next_;
    next_ += bytes;
    return p;
  }
  void Free(void* p, std::size_t size) {
    const std::size_t cls = Class(size);
    *static_cast<void**>(p) = free_[cls];
    free_[cls] = p;
  }
  static bool Pooled(std::size_t size) { return size <= kLargest; }

 private:
  static std::size_t Class(std::size_t size) { return (size + kGrain - 1) / kGrain; }
  void NewBlock() {
    // Blocks live as long as the program: objects may be freed after static destruction.
    auto* block = static_cast<char*>(std::aligned_alloc(kBlock, kBlock));
    if (!block) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(block, kBlock, MADV_HUGEPAGE);  // a hint; refused is fine
#endif
    next_ = block;
    end_ = block + kBlock;
  }

  std::array<void*, kLargest / kGrain + 1> free_{};
  char* next_ = nullptr;
  char* end_ = nullptr;
};

ObjectPool& Pool() {
  static auto* pool = new ObjectPool;  // never destroyed, for the same reason as its blocks
  return *pool;
}
}  // namespace
#endif

void* Object::operator new(std::size_t size) {
#ifndef TP_PLAIN_OBJECT_ALLOCATION
  if (ObjectPool::Pooled(size)) return Pool().Allocate(size);
#endif
  return ::operator new(size);
}

void Object::operator delete(void* p, [[maybe_unused]] std::size_t size) noexcept {
  if (!p) return;
#ifndef TP_PLAIN_OBJECT_ALLOCATION
  if (ObjectPool::Pooled(size)) return Pool().Free(p, size);
#endif
  ::operator delete(p);  // unsized: clang declares the sized form only with -fsized-deallocation
}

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
