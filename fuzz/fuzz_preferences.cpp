// A preferences file of any content opens (defaults where it is damaged); never crashes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/device/DiskDataFolder.h"
#include "platform/device/JsonPreferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once per process; the process id keeps fuzzers that run side by side out of each other's
  // folder.
  static const std::string dir = [] {
    tp::Log::SetSink([](tp::LogLevel, std::string_view) {});
    return (std::filesystem::temp_directory_path() / ("tp-fuzz-prefs-" + std::to_string(::getpid()))).string();
  }();
  tp::DiskDataFolder folder(dir);
  // The folder outlives the input, so a file left under this name is removed first.
  folder.Delete("preferences.json.bad");
  (void)folder.WriteAll("preferences.json", std::string_view(reinterpret_cast<const char*>(data), size));
  tp::JsonPreferences prefs(folder);
  prefs.GetInt("IsMusicOff", 0);
  prefs.GetString("PlayerName", "Player");
  // The raw bytes also go in as a value, text or not.
  prefs.SetString("PlayerName", std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
