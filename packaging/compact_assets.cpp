// Compacts every JSON file under a folder in place, as the game does before it parses one:
// the installed assets take half the room and read the same.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/assets/AssetDatabase.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tidepath_compact_assets FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  int failed = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(argv[1], ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::optional<std::string> text = tp::AssetDatabase::ReadFileBytes(e.path().string());
    if (!text) {
      std::fprintf(stderr, "tidepath_compact_assets: cannot read %s\n", e.path().c_str());
      ++failed;
      continue;
    }
    tp::AssetDatabase::CompactJson(*text);
    std::ofstream out(e.path(), std::ios::binary | std::ios::trunc);
    out.write(text->data(), static_cast<std::streamsize>(text->size()));
    if (!out) {
      std::fprintf(stderr, "tidepath_compact_assets: cannot write %s\n", e.path().c_str());
      ++failed;
    }
  }
  if (ec) {
    std::fprintf(stderr, "tidepath_compact_assets: %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  return failed ? 1 : 0;
}
