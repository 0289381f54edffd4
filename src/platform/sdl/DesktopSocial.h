#pragma once
#include "platform/device/Social.h"

namespace tp {

// No social network on the desktop: initialisation finishes at once and activations are
// only counted.
class DesktopSocial : public ISocial {
 public:
  void Init(std::function<void()> onInitComplete) override {
    initialized_ = true;
    if (onInitComplete) onInitComplete();
  }
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { ++activations_; }
  int Activations() const { return activations_; }

 private:
  bool initialized_ = false;
  int activations_ = 0;
};

}  // namespace tp
