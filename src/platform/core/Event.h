#pragma once
#include <algorithm>
#include <cstring>
#include <vector>

namespace tp {

// A class-wide event. Subscribe appends; Unsubscribe removes the most recent equal
// subscription; Raise calls listeners in order over a copy of the list, so a listener
// may unsubscribe (or subscribe) while it is being called. An entry is plain data (the
// method is kept in its key and called through a function per type), so a raise with a
// few listeners copies them on the stack and allocates nothing.
template <class... Args>
class Event {
 public:
  template <class T>
  void Subscribe(T* target, void (T::*method)(Args...)) {
    using Method = void (T::*)(Args...);
    Entry e{target, Key(method), nullptr, nullptr};
    e.call = [](const Entry& self, Args... a) {
      Method m;
      std::memcpy(&m, self.key.bytes, sizeof m);
      (static_cast<T*>(const_cast<void*>(self.target))->*m)(a...);
    };
    entries_.push_back(e);
  }
  template <class T>
  void Unsubscribe(T* target, void (T::*method)(Args...)) {
    Remove(target, Key(method));
  }
  // Free functions compare by address.
  void Subscribe(void (*fn)(Args...)) {
    entries_.push_back(
        Entry{reinterpret_cast<const void*>(fn), {}, [](const Entry& self, Args... a) { self.fn(a...); }, fn});
  }
  void Unsubscribe(void (*fn)(Args...)) { Remove(reinterpret_cast<const void*>(fn), {}); }

  bool HasListeners() const { return !entries_.empty(); }
  size_t ListenerCount() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  void Raise(Args... args) const {
    constexpr size_t kOnStack = 8;
    if (entries_.size() <= kOnStack) {
      Entry copy[kOnStack];
      const size_t n = entries_.size();
      std::copy(entries_.begin(), entries_.end(), copy);
      for (size_t i = 0; i < n; ++i) copy[i].call(copy[i], args...);
      return;
    }
    std::vector<Entry> copy = entries_;
    for (auto& e : copy) e.call(e, args...);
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
    const void* target = nullptr;
    MethodKey key;
    void (*call)(const Entry&, Args...) = nullptr;
    void (*fn)(Args...) = nullptr;  // a free function's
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
