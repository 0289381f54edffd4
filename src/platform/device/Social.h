#pragma once
#include <functional>

namespace tp {

// The social network client.
class ISocial {
 public:
  virtual ~ISocial() = default;
  // `onInitComplete` is called once, on the main thread, when initialisation finishes
  // (possibly before Init returns).
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
};

}  // namespace tp
