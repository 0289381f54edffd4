/*
 * Hands the desktop device objects to the engine as plain pointers and forwards the frame's poll
 * to those that need it. The pointers lead to members of this object, so Uninstall has to run
 * before it is destroyed.
 */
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
  haptics.Open();
  // Last, so no other SDL start-up on this thread runs beside the worker's.
  audio.OpenInBackground();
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
  UninstallDevice(d.audio, &audio);
  UninstallDevice(d.haptics, &haptics);
  UninstallDevice(d.notifications, &notifications);
  UninstallDevice(d.share, &share);
  UninstallDevice(d.bridge, &bridge);
  UninstallDevice(d.analytics, &analytics);
  UninstallDevice(d.social, &social);
}

void DesktopDevices::Poll() {
  audio.Poll();
  notifications.Poll();
  haptics.Poll();
  // Reap does not wait, so a helper program that is still open, such as one started by the share
  // sheet, does not hold up the frame.
  DesktopLauncher::Reap();
}

}  // namespace tp
