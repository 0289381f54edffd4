#include "platform/core/Routine.h"

#include <new>

// Sanitizer builds allocate every frame afresh, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define TP_PLAIN_ROUTINE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TP_PLAIN_ROUTINE_FRAMES 1
#endif
#endif
#include <utility>

namespace tp {

namespace {
// Frames up to this size are kept for reuse, in classes of kGrain bytes.
constexpr std::size_t kGrain = 64, kClasses = 32;

struct FreeFrames {
  struct Node {
    Node* next;
  };
  Node* heads[kClasses] = {};
  ~FreeFrames() {
    for (Node*& head : heads)
      while (head) ::operator delete(std::exchange(head, head->next));
  }
};
thread_local FreeFrames t_free;

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
#ifndef TP_PLAIN_ROUTINE_FRAMES
  const std::size_t c = ClassOf(size);
  if (c < kClasses) {
    if (FreeFrames::Node* n = t_free.heads[c]) {
      t_free.heads[c] = n->next;
      return n;
    }
    return ::operator new(c* kGrain);
  }
#endif
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, [[maybe_unused]] std::size_t size) noexcept {
  if (!p) return;
#ifndef TP_PLAIN_ROUTINE_FRAMES
  const std::size_t c = ClassOf(size);
  if (c < kClasses) {
    auto* n = static_cast<FreeFrames::Node*>(p);
    n->next = t_free.heads[c];
    t_free.heads[c] = n;
    return;
  }
#endif
  ::operator delete(p);
}

}  // namespace tp
