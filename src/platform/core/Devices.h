#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace tp {

// Integer and string values by key, kept across runs.
class IPreferences {
 public:
  virtual ~IPreferences() = default;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Writes to storage now (setters also save, so this is rarely needed).
  virtual Status Save() = 0;
  // What went wrong reading the stored settings at start, for the player's message; empty
  // when they were read (or there were none).
  virtual std::string LoadProblem() const { return {}; }
};

// The persistent data folder. Names are plain file names inside it.
class IDataFolder {
 public:
  virtual ~IDataFolder() = default;
  virtual std::string Path() const = 0;
  virtual std::string PathOf(std::string_view name) const = 0;
  virtual bool Exists(std::string_view name) const = 0;
  virtual std::optional<std::string> ReadAll(std::string_view name) const = 0;
  // Whole, atomic and durable: a crash leaves the old or the new file, never a torn one.
  virtual Status WriteAll(std::string_view name, std::string_view bytes) = 0;
  // WriteAll that keeps the file it replaces (when it is a regular file) as `previousName`.
  virtual Status WriteAllKeepingPrevious(std::string_view name, std::string_view bytes,
                                         std::string_view previousName) = 0;
  // What stands at `name` when something is there that is not a regular file ("a FIFO",
  // "a symbolic link", "a folder", ...); empty when it is a regular file or nothing.
  virtual std::string NotAFile(std::string_view name) const = 0;
  virtual bool Delete(std::string_view name) = 0;
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  // Keeps whatever stands at `name` (a damaged file, or a link or FIFO planted there) as its
  // next damaged copy: <name>.bad, then .bad2, .bad3 ... in order of damage. The newest copy
  // is always kept, whatever its size; older ones go, oldest first, past kDamagedCopies
  // copies or kDamagedBytes together. With `keepInPlace` a regular file also stays at
  // `name` (a second name, never a copy of its bytes) until its replacement is written.
  // Returns the name it is kept under; empty when nothing was there or it could not be kept.
  virtual std::string SetAside(std::string_view name, bool keepInPlace = false) = 0;
  static constexpr int kDamagedCopies = 9;
  static constexpr long long kDamagedBytes = 16ll << 20;
  // Files (not folders) whose names match a glob pattern such as "Screenshot_*.png".
  virtual std::vector<std::string> List(std::string_view pattern) const = 0;
};

struct LocalDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
  // Seconds since 1970-01-01 00:00:00 in the same local calendar (no time zone maths).
  int64_t ToSeconds() const;
  static LocalDateTime FromSeconds(int64_t seconds);
  LocalDateTime AddSeconds(int64_t s) const { return FromSeconds(ToSeconds() + s); }
  // Formats with tokens yyyy MM dd HH mm ss; other characters are copied.
  std::string Format(std::string_view pattern) const;
  // "yyyy-MM-dd HH:mm:ss" (also accepts 'T' between date and time, and no seconds).
  static std::optional<LocalDateTime> Parse(std::string_view text);
  std::string ToString() const { return Format("yyyy-MM-dd HH:mm:ss"); }
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual LocalDateTime Now() const = 0;
};

struct ScreenInfo {
  int width = 720;
  int height = 1280;
};

class IAudio;
class IHaptics;
class INotifications;
class IShareSheet;
class INativeBridge;
class IAnalytics;
class ISocial;
class IScreenCapture;

// The device services the game is written against. The backend owns them.
struct Devices {
  IPreferences* prefs = nullptr;
  IDataFolder* files = nullptr;
  IClock* clock = nullptr;
  IAudio* audio = nullptr;
  IHaptics* haptics = nullptr;
  INotifications* notifications = nullptr;
  IShareSheet* share = nullptr;
  INativeBridge* bridge = nullptr;
  IAnalytics* analytics = nullptr;
  ISocial* social = nullptr;
  IScreenCapture* capture = nullptr;
  ScreenInfo screen;
};

// A backend takes its devices back out of the struct only where they are still its own, so
// tearing one down never clears what another installed since.
template <class T, class U>
void UninstallDevice(T*& slot, U* mine) {
  if (slot == mine) slot = nullptr;
}

}  // namespace tp
