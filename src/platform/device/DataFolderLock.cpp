/*
 * Holds an exclusive flock on a file in the data folder, so that cooperating processes use it one
 * at a time, and shares that lock between callers within the process. A registry of weak pointers,
 * guarded by one mutex, finds a lock already held. The lock lasts until its last shared pointer
 * goes, when the destructor closes the descriptor and clears the entry.
 */
#include "platform/device/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

namespace tp {

namespace {
using Key = std::pair<unsigned long long, unsigned long long>;  // device, inode of the folder
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::map<Key, std::weak_ptr<DataFolderLock>>& Registry() {
  static std::map<Key, std::weak_ptr<DataFolderLock>> held;
  return held;
}
}  // namespace

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
  std::lock_guard<std::mutex> guard(RegistryMutex());
  auto it = Registry().find({device_, inode_});
  // The entry is erased only if expired: another thread may have acquired the folder between the
  // close and the mutex, and its live lock must stay registered.
  if (it != Registry().end() && it->second.expired()) Registry().erase(it);
}

Result<std::shared_ptr<DataFolderLock>> DataFolderLock::Acquire(const std::string& folder) {
  std::error_code ec;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    std::filesystem::create_directories(folder, ec);
    if (ec || ::stat(folder.c_str(), &st) != 0)
      return Error{"cannot create the data folder " + folder + " (" + (ec ? ec.message() : std::strerror(errno)) +
                   "); pass --data-dir DIR"};
  }
  if (!S_ISDIR(st.st_mode)) return Error{"the data folder " + folder + " is not a folder; pass --data-dir DIR"};
  // Identifies the folder itself, so a relative path or a symbolic link to it finds the same lock.
  const Key key{st.st_dev, st.st_ino};

  // Held until return. Otherwise two threads could both miss the registry, and the second would be
  // refused by flock, which conflicts between separate opens even in one process.
  std::lock_guard<std::mutex> guard(RegistryMutex());
  if (auto it = Registry().find(key); it != Registry().end())
    if (auto held = it->second.lock()) return held;

  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return Error{"the data folder " + folder + " cannot be written (" + std::strerror(errno) +
                 "); pass --data-dir DIR"};
  const std::string path = folder + "/" + kDataFolderLockName;
  // No O_TRUNC: a lock file another game holds is opened and left as it is.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    return Error{"the data folder " + folder + " cannot be written (" + kDataFolderLockName + ": " +
                 std::strerror(errno) + "); pass --data-dir DIR"};
  struct stat ls {};
  // Examines the opened descriptor, not the path, so the answer concerns the very file about to be
  // locked.
  if (::fstat(fd, &ls) != 0 || !S_ISREG(ls.st_mode)) {
    ::close(fd);
    return Error{"the data folder " + folder + " holds a " + kDataFolderLockName + " that is not a file"};
  }
  // LOCK_NB makes a held lock fail at once instead of waiting for the other process.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved first, because close may overwrite errno.
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      return Error{"the game is already running on the data folder " + folder +
                   "; close it first, or pass another --data-dir"};
    return Error{"cannot lock the data folder " + folder + ": " + std::strerror(err)};
  }
  std::shared_ptr<DataFolderLock> lock(new DataFolderLock());
  // From here the destructor owns the descriptor.
  lock->fd_ = fd;
  lock->device_ = key.first;
  lock->inode_ = key.second;
  // Also replaces an expired entry whose destructor has not yet reached the mutex.
  Registry()[key] = lock;
  return lock;
}

}  // namespace tp
