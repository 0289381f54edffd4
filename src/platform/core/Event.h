#pragma once
#include <cstring>
#include <functional>
#include <vector>

namespace tp {

// A class-wide event. Subscribe appends; Unsubscribe removes the most recent equal
// subscription; Raise calls listeners in order over a copy of the list, so a listener
// may unsubscribe (or subscribe) while it is being called.
template <class... Args>
class Event {
 public:
  template <class T>
  void Subscribe(T* target, void (T::*method)(Args...)) {
    entries_.push_back(Entry{target, Key(method), [target, method](Args... a) { (target->*method)(a...); }});
  }
  template <class T>
  void Unsubscribe(T* target, void (T::*method)(Args...)) {
    Remove(target, Key(method));
  }
  // Free functions compare by address.
  void Subscribe(void (*fn)(Args...)) { entries_.push_back(Entry{reinterpret_cast<const void*>(fn), {}, fn}); }
  void Unsubscribe(void (*fn)(Args...)) { Remove(reinterpret_cast<const void*>(fn), {}); }

  bool HasListeners() const { return !entries_.empty(); }
  size_t ListenerCount() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  void Raise(Args... args) const {
    std::vector<Entry> copy = entries_;
    for (auto& e : copy) e.call(args...);
  }

 private:
  struct MethodKey {
    unsigned char bytes[2 * sizeof(void*)] = {};
    friend bool operator==(const MethodKey& a, const MethodKey& b) {
      return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0;
    }
  };
  template <class M>
  static MethodKey Key(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
    MethodKey k;
    std::memcpy(k.bytes, &method, sizeof(M));
    return k;
  }
  struct Entry {
    const void* target;
    MethodKey key;
    std::function<void(Args...)> call;
  };
  void Remove(const void* target, const MethodKey& key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->target == target && it->key == key) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }
  std::vector<Entry> entries_;
};

}  // namespace tp
