#pragma once
#include "platform/core/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace tp {

// Waits a stepped routine can make: one `co_await` per wait.
struct NextFrame {};  // resume in the next frame, after every Update
struct Seconds {      // resume on the first frame at or past this much more game time
  float value = 0;
};
struct EndOfFrame {};  // resume after this frame has been rendered

enum class RoutineWait : uint8_t { None, NextFrame, Seconds, EndOfFrame, Done };

// A C++20 coroutine run by the engine's scheduler. Start it with Component::StartRoutine;
// it runs to its first wait at once.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double wakeTime = 0;     // for Seconds: game time to resume at
    uint64_t waitFrame = 0;  // frame in which the wait began

    // Frames come from free lists by size, kept per thread: a routine started every second in
    // play (a breath tick) reuses the last one's memory instead of allocating.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      wait = RoutineWait::Done;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(Seconds s);
    Awaiter await_transform(EndOfFrame);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Identifies a started routine for StopRoutine. Zero is "none".
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace tp
