#include <filesystem>
#include <system_error>

#include "app/App.h"

namespace tp {

namespace fs = std::filesystem;

std::string App::FindAssetsRoot() {
  std::error_code ec;
  // Installed: <prefix>/bin/tidepath next to <prefix>/share/tidepath/assets, wherever the
  // prefix was moved to.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path().parent_path() / "share" / "tidepath" / "assets";
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  for (const char* candidate : {TIDEPATH_SOURCE_ASSETS, TIDEPATH_INSTALLED_ASSETS})
    if (fs::is_directory(candidate, ec)) return candidate;
  return {};
}

}  // namespace tp
