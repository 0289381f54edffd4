#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/App.h"
#include "platform/device/DataFolderLock.h"

namespace tp {

namespace fs = std::filesystem;

std::string App::FindAssetsRoot() {
  std::error_code ec;
  // Installed: <prefix>/bin/tidepath next to <prefix>/share/tidepath/assets, wherever the
  // prefix was moved to.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two levels up from the program: /opt/x/bin/tidepath gives /opt/x/share/tidepath/assets.
    fs::path beside = exe.parent_path().parent_path() / "share" / "tidepath" / "assets";
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  for (const char* candidate : {TIDEPATH_SOURCE_ASSETS, TIDEPATH_INSTALLED_ASSETS})
    if (fs::is_directory(candidate, ec)) return candidate;
  return {};
}

std::string App::AssetsRootFor(const CliOptions& options, std::string* problem) {
  std::error_code ec;
  if (!options.assetsDir.empty()) {
    if (!fs::is_directory(options.assetsDir, ec)) {
      *problem = "--assets " + options.assetsDir + " is not a folder";
      return {};
    }
    // Any folder would do for the demo scene; the game without its scene would show the demo
    // in its place and say nothing.
    if (!options.demo && !fs::is_regular_file(fs::path(options.assetsDir) / "Scenes" / "Main.json", ec)) {
      *problem = "--assets " + options.assetsDir + " is not the game's assets folder (it has no Scenes/Main.json)";
      return {};
    }
    return options.assetsDir;
  }
  std::string root = FindAssetsRoot();
  if (root.empty())
    *problem = std::string("cannot find the game's assets (looked beside the program, in ") + TIDEPATH_SOURCE_ASSETS +
               " and in " + TIDEPATH_INSTALLED_ASSETS + ")";
  return root;
}

bool App::TakeDataFolder(const std::string& dataDir, std::shared_ptr<DataFolderLock>& lock) {
  if (dataDir.empty()) return true;  // a fresh folder of the run's own, or the backend's
  auto taken = DataFolderLock::Acquire(dataDir);
  if (!taken) {
    std::fprintf(stderr, "tidepath: %s\n", taken.ErrorMessage().c_str());
    return false;
  }
  // The caller's pointer now keeps the lock object alive, so it has to last as long as the run.
  lock = std::move(taken.Value());
  return true;
}

}  // namespace tp
