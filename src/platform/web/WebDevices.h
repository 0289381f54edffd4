#pragma once
// The browser's device services: the data folder kept in IndexedDB, Web Audio, vibration and
// the Web Share API (else the clipboard). Notifications do not exist here.
#include <map>
#include <string>

#include "platform/device/Audio.h"
#include "platform/device/DiskDataFolder.h"
#include "platform/device/Haptics.h"
#include "platform/device/ShareSheet.h"

namespace tp {

// The data folder on emscripten's IndexedDB file system: every change is written through to
// the browser's storage (one sync at a time; changes made meanwhile get one more).
class WebDataFolder : public IDataFolder {
 public:
  explicit WebDataFolder(std::string folder) : disk_(std::move(folder)) {}

  std::string Path() const override { return disk_.Path(); }
  std::string PathOf(std::string_view name) const override { return disk_.PathOf(name); }
  bool Exists(std::string_view name) const override { return disk_.Exists(name); }
  std::optional<std::string> ReadAll(std::string_view name) const override { return disk_.ReadAll(name); }
  Status WriteAll(std::string_view name, std::string_view bytes) override;
  Status WriteAllKeepingPrevious(std::string_view name, std::string_view bytes, std::string_view previousName) override;
  std::string NotAFile(std::string_view name) const override { return disk_.NotAFile(name); }
  bool Delete(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  std::string SetAside(std::string_view name, bool keepInPlace = false) override;
  std::vector<std::string> List(std::string_view pattern) const override { return disk_.List(pattern); }

  // Starts writing the folder to IndexedDB (or queues one more write if one is under way).
  static void Sync();

 private:
  DiskDataFolder disk_;
};

// Clips decoded once by the browser (WAV bytes handed over), played through one gain node per
// player. Browsers start audio only after a user gesture; the page resumes it on the first touch.
class WebAudio : public IAudio {
 public:
  int CreatePlayer(std::string_view name) override;
  void DestroyPlayer(int player) override;
  void SetEnabled(int player, bool enabled) override;
  void SetVolume(int player, float volume) override;
  void Play(int player, const AudioClip& clip, bool loop, float volume) override;
  void Stop(int player) override;
  void PlayOneShot(int player, const AudioClip& clip, float volume) override;

 private:
  int next_ = 1;
};

class WebHaptics : public IHaptics {
 public:
  void Vibrate(int milliseconds) override;
  void VibratePattern(const std::vector<int>& pattern, int repeat = -1) override;
  void Cancel() override;
  void DefaultVibration() override { Vibrate(400); }
};

class WebShareSheet : public IShareSheet {
 public:
  std::string Share(std::string_view text, std::string_view filePath, std::string_view link, std::string_view subject,
                    std::string_view mimeType, bool showChooser, std::string_view chooserTitle) override;
};

}  // namespace tp
