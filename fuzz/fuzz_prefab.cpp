// A prefab / level file of any content loads or reports errors; it never crashes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // This initialiser runs once per process, so the folder, the silent log sink and the type
  // registration serve all later inputs; the process id in the name keeps parallel fuzzers apart.
  static const std::string root = [] {
    auto dir = std::filesystem::temp_directory_path() / ("tp-fuzz-prefab-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "LevelPrefab");
    tp::Log::SetSink([](tp::LogLevel, std::string_view) {});
    tp::RegisterAllTypes();
    return dir.string();
  }();
  {
    // The inner block closes the stream, so the bytes are flushed before the prefab is read.
    std::ofstream out(root + "/LevelPrefab/Fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tp::Engine engine{std::make_shared<tp::AssetDatabase>()};
  engine.Assets().SetRoot(root);
  auto r = tp::Prefabs::Instantiate("LevelPrefab/Fuzz");
  // A failed load skips the steps.
  for (int i = 0; i < 3 && r; ++i) engine.Step(1.0f / 60.0f);
  return 0;
}
