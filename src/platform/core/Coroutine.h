#pragma once
// C++20 coroutines: <coroutine> where the standard library has it, else libc++ 14's
// <experimental/coroutine> (the browser toolchain's), under the standard names.
#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
