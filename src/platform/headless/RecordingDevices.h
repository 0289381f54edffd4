#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/device/Analytics.h"
#include "platform/device/Audio.h"
#include "platform/core/Devices.h"
#include "platform/device/Haptics.h"
#include "platform/device/IntentBridge.h"
#include "platform/device/Notifications.h"
#include "platform/device/ScreenCapture.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/Social.h"
#include "platform/headless/CallLog.h"

namespace tp {

// Headless devices: each call becomes one line in the call log, in order, and the devices
// keep just enough state (enabled players, the schedule) for tests to read.
//
//   audio.enable <name> on|off (changes only)   audio.volume <name> <v> (changes only)
//   audio.play <name> <clip> loop|once <v>      audio.stop <name>
//   audio.oneshot <clip> <v> <name>             (players are named after their objects)
//   haptics.vibrate <ms>   haptics.pattern <ms,ms,..> repeat=<n>   haptics.cancel   haptics.default
//   notify.repeat <id> delay=<ms> every=<ms> color=<r,g,b,a> channel=<c> title="<t>" msg="<m>"
//   notify.once <id> delay=<ms> color=<r,g,b,a> channel=<c> title="<t>" msg="<m>"
//   notify.cancel <id>
//   share text="<t>" file="<path>" link="<l>" subject="<s>" mime=<m> chooser=yes|no title="<t>"
//   bridge.static|new|call|callstatic|field ...   bridge.startActivity <intent>
//   analytics.init   analytics.session start|end   analytics.progression <status> <name>
//   social.init   social.ready   social.activate
//   capture.screenshot <file>   capture.written <file>   capture.read <x> <y> <w> <h>
class RecordingAudio : public IAudio {
 public:
  explicit RecordingAudio(CallLog& log) : log_(log) {}
  struct Player {
    std::string name;
    bool enabled = true;
    float volume = 1.0f;
  };
  int CreatePlayer(std::string_view name) override;
  void DestroyPlayer(int player) override;
  void SetEnabled(int player, bool enabled) override;
  void SetVolume(int player, float volume) override;
  void Play(int player, const AudioClip& clip, bool loop, float volume) override;
  void Stop(int player) override;
  void PlayOneShot(int player, const AudioClip& clip, float volume) override;
  // The player made for the object `name`, or null.
  const Player* Find(std::string_view name) const;

 private:
  CallLog& log_;
  std::map<int, Player> players_;
  int next_ = 1;
};

class RecordingHaptics : public IHaptics {
 public:
  explicit RecordingHaptics(CallLog& log) : log_(log) {}
  void Vibrate(int milliseconds) override;
  void VibratePattern(const std::vector<int>& pattern, int repeat) override;
  void Cancel() override;
  void DefaultVibration() override;

 private:
  CallLog& log_;
};

class RecordingNotifications : public INotifications {
 public:
  explicit RecordingNotifications(CallLog& log) : log_(log) {}
  struct Entry {
    bool repeating = false;
    int64_t delayMs = 0;
    int64_t intervalMs = 0;
    NotificationContent content;
  };
  void ScheduleRepeating(int id, int64_t delayMs, int64_t intervalMs, const NotificationContent& content) override;
  void ScheduleOnce(int id, int64_t delayMs, const NotificationContent& content) override;
  int ScheduleOnce(std::chrono::milliseconds delay, const NotificationContent& content) override;
  void Cancel(int id) override;
  const std::map<int, Entry>& Scheduled() const { return scheduled_; }

 private:
  CallLog& log_;
  std::map<int, Entry> scheduled_;
  int nextId_ = 1000;  // scheduler-chosen ids stay clear of the game's own
};

class RecordingShareSheet : public IShareSheet {
 public:
  explicit RecordingShareSheet(CallLog& log) : log_(log) {}
  // Stands for a phone's own share sheet: it tells the player nothing itself.
  std::string Share(std::string_view text, std::string_view filePath, std::string_view link, std::string_view subject,
                    std::string_view mimeType, bool showChooser, std::string_view chooserTitle) override;

 private:
  CallLog& log_;
};

// Packages count as installed when listed in `installed` (none by default).
class RecordingBridge : public IntentBridge {
 public:
  explicit RecordingBridge(CallLog& log) : log_(log) {}
  std::vector<std::string> installed;
  const std::vector<IntentData>& Started() const { return started_; }

 protected:
  std::vector<std::string> InstalledPackages() override { return installed; }
  void StartActivity(const IntentData& intent) override;
  void Trace(const std::string& line) override { log_.Add(line); }

 private:
  CallLog& log_;
  std::vector<IntentData> started_;
};

class RecordingAnalytics : public IAnalytics {
 public:
  explicit RecordingAnalytics(CallLog& log) : log_(log) {}
  void Initialize() override { log_.Add("analytics.init"); }
  void StartSession() override { log_.Add("analytics.session start"); }
  void EndSession() override { log_.Add("analytics.session end"); }
  void AddProgressionEvent(ProgressionStatus status, std::string_view progression) override;
  void AddDesignEvent(std::string_view eventId) override { log_.Add("analytics.design " + std::string(eventId)); }

 private:
  CallLog& log_;
};

// Initialises at once unless `completeAtOnce` is false; then CompleteInit() finishes it.
class RecordingSocial : public ISocial {
 public:
  explicit RecordingSocial(CallLog& log) : log_(log) {}
  bool completeAtOnce = true;
  void Init(std::function<void()> onInitComplete) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { log_.Add("social.activate"); }
  void CompleteInit();

 private:
  CallLog& log_;
  bool initialized_ = false;
  std::function<void()> pending_;
};

// Writes a solid image of the screen's size; `Flush` runs in the frame's render step.
class RecordingScreenCapture : public IScreenCapture {
 public:
  RecordingScreenCapture(CallLog& log, IDataFolder& files, const ScreenInfo& screen)
      : log_(log), files_(files), screen_(screen) {}
  void CaptureScreenshot(std::string_view fileName) override;
  RgbaImage ReadScreenPixels(int x, int y, int width, int height) override;
  void Flush();

 private:
  RgbaImage Solid(int x, int y, int width, int height) const;

  CallLog& log_;
  IDataFolder& files_;
  const ScreenInfo& screen_;
  std::vector<std::string> pending_;
};

// All of them, installed into an engine's Devices.
struct RecordingDevices {
  RecordingDevices(CallLog& log, IDataFolder& files, const ScreenInfo& screen)
      : audio(log),
        haptics(log),
        notifications(log),
        share(log),
        bridge(log),
        analytics(log),
        social(log),
        capture(log, files, screen) {}
  void Install(Devices& d);
  void Uninstall(Devices& d);

  RecordingAudio audio;
  RecordingHaptics haptics;
  RecordingNotifications notifications;
  RecordingShareSheet share;
  RecordingBridge bridge;
  RecordingAnalytics analytics;
  RecordingSocial social;
  RecordingScreenCapture capture;
};

}  // namespace tp
