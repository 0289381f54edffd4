#include "platform/headless/RecordingDevices.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/device/AudioClip.h"

namespace tp {

namespace {
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
std::string Color(const NotificationColor& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}
std::string Tail(const NotificationContent& c) {
  return " color=" + Color(c.background) + " channel=" + c.channel + " title=\"" + c.title + "\" msg=\"" + c.message +
         "\"";
}
std::string ClipName(const AudioClip& clip) { return clip.path.empty() ? "(unnamed)" : clip.path; }
}  // namespace

// ---- audio ------------------------------------------------------------------------

int RecordingAudio::CreatePlayer(std::string_view name) {
  int id = next_++;
  players_[id] = Player{std::string(name)};  // not a sound: not logged
  return id;
}

void RecordingAudio::DestroyPlayer(int player) { players_.erase(player); }

void RecordingAudio::SetEnabled(int player, bool enabled) {
  auto it = players_.find(player);
  if (it == players_.end() || it->second.enabled == enabled) return;
  it->second.enabled = enabled;
  log_.Add("audio.enable " + it->second.name + (enabled ? " on" : " off"));
}

void RecordingAudio::SetVolume(int player, float volume) {
  auto it = players_.find(player);
  if (it == players_.end() || it->second.volume == volume) return;
  it->second.volume = volume;
  log_.Add("audio.volume " + it->second.name + " " + Num(volume));
}

void RecordingAudio::Play(int player, const AudioClip& clip, bool loop, float volume) {
  auto it = players_.find(player);
  if (it == players_.end() || !it->second.enabled) return;
  log_.Add("audio.play " + it->second.name + " " + ClipName(clip) + (loop ? " loop " : " once ") + Num(volume));
}

void RecordingAudio::Stop(int player) {
  if (auto it = players_.find(player); it != players_.end()) log_.Add("audio.stop " + it->second.name);
}

void RecordingAudio::PlayOneShot(int player, const AudioClip& clip, float volume) {
  auto it = players_.find(player);
  if (it == players_.end() || !it->second.enabled) return;  // a disabled player is silent
  log_.Add("audio.oneshot " + ClipName(clip) + " " + Num(volume) + " " + it->second.name);
}

const RecordingAudio::Player* RecordingAudio::Find(std::string_view name) const {
  for (auto& [id, p] : players_)
    if (p.name == name) return &p;
  return nullptr;
}

// ---- haptics ----------------------------------------------------------------------

void RecordingHaptics::Vibrate(int milliseconds) { log_.Add("haptics.vibrate " + std::to_string(milliseconds)); }

void RecordingHaptics::VibratePattern(const std::vector<int>& pattern, int repeat) {
  std::string s;
  for (size_t i = 0; i < pattern.size(); ++i) s += (i ? "," : "") + std::to_string(pattern[i]);
  log_.Add("haptics.pattern " + s + " repeat=" + std::to_string(repeat));
}

void RecordingHaptics::Cancel() { log_.Add("haptics.cancel"); }
void RecordingHaptics::DefaultVibration() { log_.Add("haptics.default"); }

// ---- notifications ----------------------------------------------------------------

void RecordingNotifications::ScheduleRepeating(int id, int64_t delayMs, int64_t intervalMs,
                                               const NotificationContent& content) {
  scheduled_[id] = Entry{true, delayMs, intervalMs, content};
  log_.Add("notify.repeat " + std::to_string(id) + " delay=" + std::to_string(delayMs) +
           " every=" + std::to_string(intervalMs) + Tail(content));
}

void RecordingNotifications::ScheduleOnce(int id, int64_t delayMs, const NotificationContent& content) {
  scheduled_[id] = Entry{false, delayMs, 0, content};
  log_.Add("notify.once " + std::to_string(id) + " delay=" + std::to_string(delayMs) + Tail(content));
}

int RecordingNotifications::ScheduleOnce(std::chrono::milliseconds delay, const NotificationContent& content) {
  int id = nextId_++;
  ScheduleOnce(id, delay.count(), content);
  return id;
}

void RecordingNotifications::Cancel(int id) {
  scheduled_.erase(id);
  log_.Add("notify.cancel " + std::to_string(id));
}

// ---- share, bridge, analytics, social ---------------------------------------------

std::string RecordingShareSheet::Share(std::string_view text, std::string_view filePath, std::string_view link,
                                       std::string_view subject, std::string_view mimeType, bool showChooser,
                                       std::string_view chooserTitle) {
  log_.Add("share text=\"" + std::string(text) + "\" file=\"" + std::string(filePath) + "\" link=\"" +
           std::string(link) + "\" subject=\"" + std::string(subject) + "\" mime=" + std::string(mimeType) +
           " chooser=" + (showChooser ? "yes" : "no") + " title=\"" + std::string(chooserTitle) + "\"");
  return {};
}

void RecordingBridge::StartActivity(const IntentData& intent) {
  started_.push_back(intent);
  const IntentData& in = intent.isChooser && !intent.target.empty() ? intent.target.front() : intent;
  std::string line = "bridge.startActivity";
  if (intent.isChooser) line += " chooser=\"" + intent.chooserTitle + "\"";
  line += " action=" + in.action + " type=" + in.type + " package=" + in.package;
  for (auto& [key, value] : in.extras) line += " " + key + "=" + DescribeBridgeValue(value);
  log_.Add(line);
}

void RecordingAnalytics::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
  log_.Add("analytics.progression " + std::string(ProgressionStatusName(status)) + " " + std::string(progression));
}

void RecordingSocial::Init(std::function<void()> onInitComplete) {
  log_.Add("social.init");
  pending_ = std::move(onInitComplete);
  if (completeAtOnce) CompleteInit();
}

void RecordingSocial::CompleteInit() {
  if (initialized_) return;
  initialized_ = true;
  log_.Add("social.ready");
  if (auto done = std::exchange(pending_, nullptr)) done();
}

// ---- screen capture ---------------------------------------------------------------

void RecordingScreenCapture::CaptureScreenshot(std::string_view fileName) {
  log_.Add("capture.screenshot " + std::string(fileName));
  pending_.emplace_back(fileName);
}

RgbaImage RecordingScreenCapture::ReadScreenPixels(int x, int y, int width, int height) {
  log_.Add("capture.read " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
           std::to_string(height));
  return Solid(x, y, width, height);
}

RgbaImage RecordingScreenCapture::Solid(int x, int y, int width, int height) const {
  RgbaImage img;
  img.width = std::clamp(width, 0, std::max(0, screen_.width - std::max(0, x)));
  img.height = std::clamp(height, 0, std::max(0, screen_.height - std::max(0, y)));
  img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  // No renderer here: the "screen" is an even sea blue.
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = 24;
    img.pixels[i + 1] = 96;
    img.pixels[i + 2] = 160;
    img.pixels[i + 3] = 255;
  }
  return img;
}

void RecordingScreenCapture::Flush() {
  auto pending = std::exchange(pending_, {});
  for (auto& name : pending) {
    std::string png = EncodePng(Solid(0, 0, screen_.width, screen_.height));
    Status s = files_.WriteAll(name, png);
    if (!s) {
      Log::Error("screen capture: " + s.ErrorMessage());
      continue;
    }
    log_.Add("capture.written " + name);
  }
}

void RecordingDevices::Install(Devices& d) {
  d.audio = &audio;
  d.haptics = &haptics;
  d.notifications = &notifications;
  d.share = &share;
  d.bridge = &bridge;
  d.analytics = &analytics;
  d.social = &social;
  d.capture = &capture;
}

void RecordingDevices::Uninstall(Devices& d) {
  UninstallDevice(d.audio, &audio);
  UninstallDevice(d.haptics, &haptics);
  UninstallDevice(d.notifications, &notifications);
  UninstallDevice(d.share, &share);
  UninstallDevice(d.bridge, &bridge);
  UninstallDevice(d.analytics, &analytics);
  UninstallDevice(d.social, &social);
  UninstallDevice(d.capture, &capture);
}

}  // namespace tp
