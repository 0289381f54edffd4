#include "platform/sdl/DesktopDevices.h"

#include "platform/sdl/DesktopLauncher.h"

namespace tp {

DesktopDevices::DesktopDevices(IDataFolder& files, const IClock& clock)
    : notifications(files, clock), analytics(files, clock) {}

DesktopDevices::~DesktopDevices() {
  audio.Close();
  haptics.Close();
}

void DesktopDevices::Open() {
  audio.Open();
  haptics.Open();
}

void DesktopDevices::Install(Devices& d) {
  d.audio = &audio;
  d.haptics = &haptics;
  d.notifications = &notifications;
  d.share = &share;
  d.bridge = &bridge;
  d.analytics = &analytics;
  d.social = &social;
}

void DesktopDevices::Uninstall(Devices& d) {
  if (d.audio == &audio) d.audio = nullptr;
  if (d.haptics == &haptics) d.haptics = nullptr;
  if (d.notifications == &notifications) d.notifications = nullptr;
  if (d.share == &share) d.share = nullptr;
  if (d.bridge == &bridge) d.bridge = nullptr;
  if (d.analytics == &analytics) d.analytics = nullptr;
  if (d.social == &social) d.social = nullptr;
}

void DesktopDevices::Poll() {
  notifications.Poll();
  haptics.Poll();
  DesktopLauncher::Reap();
}

}  // namespace tp
