#pragma once
#include "platform/core/Devices.h"
#include "platform/sdl/DesktopAnalytics.h"
#include "platform/sdl/DesktopBridge.h"
#include "platform/sdl/DesktopNotifications.h"
#include "platform/sdl/DesktopShareSheet.h"
#include "platform/sdl/DesktopSocial.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHaptics.h"

namespace tp {

// The desktop's audio, haptics, notifications, share sheet, bridge, analytics and social
// client. Create it after the data folder and clock, Open() it once SDL runs, Install()
// it into the engine, and call Poll() once a frame. Keep it installed until the scene has
// been destroyed: quitting schedules the reminders. Screen capture belongs to the renderer.
class DesktopDevices {
 public:
  DesktopDevices(IDataFolder& files, const IClock& clock);
  ~DesktopDevices();
  DesktopDevices(const DesktopDevices&) = delete;
  DesktopDevices& operator=(const DesktopDevices&) = delete;

  // Looks for a controller and starts opening the audio device in the background; without
  // either the game goes on.
  void Open();
  void Install(Devices& d);
  void Uninstall(Devices& d);
  void Poll();

  SdlAudio audio;
  SdlHaptics haptics;
  DesktopNotifications notifications;
  DesktopShareSheet share;
  DesktopBridge bridge;
  DesktopAnalytics analytics;
  DesktopSocial social;
};

}  // namespace tp
