#include "platform/device/DiskDataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DataFolderLock.h"

namespace fs = std::filesystem;

namespace tp {

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string DescribeFileType(unsigned mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISREG(mode)) return "a file";
  return "something that is not a file";
}

DiskDataFolder::DiskDataFolder(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) Log::Error("cannot create the data folder " + folder_ + ": " + ec.message());
  if (!ec) TidyAfterCrash(folder_);
}

std::string DiskDataFolder::PathOf(std::string_view name) const { return folder_ + "/" + std::string(name); }

bool DiskDataFolder::Exists(std::string_view name) const {
  struct stat st {};
  return IsPlainFileName(name) && ::lstat(PathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string DiskDataFolder::NotAFile(std::string_view name) const {
  struct stat st {};
  if (!IsPlainFileName(name) || ::lstat(PathOf(name).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return DescribeFileType(st.st_mode);
}

std::optional<std::string> DiskDataFolder::ReadAll(std::string_view name) const {
  if (!IsPlainFileName(name)) return std::nullopt;
  const std::string path = PathOf(name);
  // Opened without blocking and without following a link; what was opened is then checked,
  // so a FIFO can neither hang the read nor a link swap in something else between checks.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) Log::Warning(path + " is a symbolic link, not a file; it is not read");
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Log::Warning(path + " is " + DescribeFileType(st.st_mode) + ", not a file; it is not read");
    ::close(fd);
    return std::nullopt;
  }
  if (st.st_size > kMaxReadBytes) {
    Log::Warning(path + " is larger than " + std::to_string(kMaxReadBytes >> 20) + " MiB; it is not read");
    ::close(fd);
    return std::nullopt;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (static_cast<long long>(bytes.size()) > kMaxReadBytes) {  // it grew while being read
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

Status DiskDataFolder::WriteAll(std::string_view name, std::string_view bytes) {
  if (!IsPlainFileName(name)) return Error{"not a plain file name: \"" + std::string(name) + "\""};
  return WriteFileAtomic(PathOf(name), bytes);
}

Status DiskDataFolder::WriteAllKeepingPrevious(std::string_view name, std::string_view bytes,
                                               std::string_view previousName) {
  if (!IsPlainFileName(name) || !IsPlainFileName(previousName))
    return Error{"not a plain file name: \"" + std::string(name) + "\""};
  return WriteFileAtomic(PathOf(name), bytes, PathOf(previousName));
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

namespace {
// A damaged copy of a file: its number in the order of damage (1 for <name>.bad, n for
// <name>.bad<n>) and what it takes on disk.
struct DamagedCopy {
  long long number = 0;
  std::string name;
  long long bytes = 0;
  dev_t device = 0;
  ino_t inode = 0;
  bool folder = false;
};

std::vector<DamagedCopy> DamagedCopiesOf(const std::string& folder, const std::string& name) {
  std::vector<DamagedCopy> out;
  const std::string stem = name + ".bad";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    if (entry.compare(0, stem.size(), stem) != 0) continue;
    const std::string_view digits = std::string_view(entry).substr(stem.size());
    long long number = 1;
    if (!digits.empty()) {
      // .bad2 and up, plain decimal: .bad1, .bad02 or .bad2x are not copies of ours.
      if (digits.size() > 15 || digits.front() == '0' ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      number = std::stoll(std::string(digits));
      if (number < 2) continue;
    }
    struct stat st {};
    if (::lstat((folder + "/" + entry).c_str(), &st) != 0) continue;
    out.push_back({number, entry, static_cast<long long>(st.st_size), st.st_dev, st.st_ino, S_ISDIR(st.st_mode)});
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end(), [](const DamagedCopy& a, const DamagedCopy& b) { return a.number > b.number; });
  return out;
}
}  // namespace

std::string DiskDataFolder::SetAside(std::string_view name, bool keepInPlace) {
  if (!IsPlainFileName(name)) return {};
  const std::string path = PathOf(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  std::vector<DamagedCopy> copies = DamagedCopiesOf(folder_, std::string(name));
  std::string kept;
  // Already kept under a copy's name (a recovery cut short after keeping it): not twice.
  for (const DamagedCopy& c : copies)
    if (S_ISREG(st.st_mode) && c.device == st.st_dev && c.inode == st.st_ino) kept = c.name;
  if (kept.empty()) {
    const long long number = copies.empty() ? 1 : copies.front().number + 1;
    kept = std::string(name) + ".bad" + (number == 1 ? "" : std::to_string(number));
    const std::string to = PathOf(kept);
    // A second name keeps the bytes without reading them, whatever their size. Where the
    // file system has no hard links the file moves; its replacement fills the gap.
    const bool linked = keepInPlace && S_ISREG(st.st_mode) && ::link(path.c_str(), to.c_str()) == 0;
    if (!linked && ::rename(path.c_str(), to.c_str()) != 0) {
      Log::Error("could not keep " + path + " as " + kept + ": " + std::strerror(errno));
      return {};
    }
    copies.insert(copies.begin(), {number, kept, static_cast<long long>(st.st_size), st.st_dev, st.st_ino, false});
  }
  // The newest copy stays whatever its size; older ones go, oldest first, past the bounds.
  long long bytes = 0;
  int count = 0;
  bool full = false;
  for (const DamagedCopy& c : copies) {
    if (c.folder) continue;  // not one of ours to remove
    full = full || (count > 0 && (count + 1 > kDamagedCopies || bytes + c.bytes > kDamagedBytes));
    if (full) {
      if (::unlink(PathOf(c.name).c_str()) == 0) Log::Info("removed the oldest damaged copy " + c.name);
      continue;
    }
    ++count;
    bytes += c.bytes;
  }
  return kept;
}

std::vector<std::string> DiskDataFolder::List(std::string_view pattern) const {
  std::vector<std::string> out;
  std::string pat(pattern);
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(folder_, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    if (name == kDataFolderLockName) continue;  // the folder's own, not a data file
    if (fnmatch(pat.c_str(), name.c_str(), 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tp
