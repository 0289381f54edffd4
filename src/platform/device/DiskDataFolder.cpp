#include "platform/device/DiskDataFolder.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"

namespace fs = std::filesystem;

namespace tp {

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

DiskDataFolder::DiskDataFolder(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) Log::Error("cannot create the data folder " + folder_ + ": " + ec.message());
  for (auto& entry : fs::directory_iterator(folder_, ec)) {
    std::string name = entry.path().filename().string();
    if (name.find(kTempMarker) != std::string::npos && entry.is_regular_file()) fs::remove(entry.path(), ec);
  }
}

std::string DiskDataFolder::PathOf(std::string_view name) const { return folder_ + "/" + std::string(name); }

bool DiskDataFolder::Exists(std::string_view name) const {
  std::error_code ec;
  return IsPlainFileName(name) && fs::is_regular_file(PathOf(name), ec);
}

std::optional<std::string> DiskDataFolder::ReadAll(std::string_view name) const {
  if (!IsPlainFileName(name)) return std::nullopt;
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

Status DiskDataFolder::WriteAll(std::string_view name, std::string_view bytes) {
  if (!IsPlainFileName(name)) return Error{"not a plain file name: \"" + std::string(name) + "\""};
  return WriteFileAtomic(PathOf(name), bytes);
}

bool DiskDataFolder::Delete(std::string_view name) {
  std::error_code ec;
  return IsPlainFileName(name) && fs::remove(PathOf(name), ec);
}

bool DiskDataFolder::Rename(std::string_view from, std::string_view to) {
  if (!IsPlainFileName(from) || !IsPlainFileName(to)) return false;
  std::error_code ec;
  fs::rename(PathOf(from), PathOf(to), ec);
  return !ec;
}

std::vector<std::string> DiskDataFolder::List(std::string_view pattern) const {
  std::vector<std::string> out;
  std::string pat(pattern);
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    if (fnmatch(pat.c_str(), name.c_str(), 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tp
