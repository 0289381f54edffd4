#pragma once
#include "platform/device/IntentBridge.h"

namespace tp {

// The Android-style calls answered by the desktop: an app counts as installed when the
// program that stands in for it is on PATH (the mail app: xdg-email), and a mail intent
// starts xdg-email to its recipients.
class DesktopBridge : public IntentBridge {
 protected:
  std::vector<std::string> InstalledPackages() override;
  void StartActivity(const IntentData& intent) override;
};

}  // namespace tp
