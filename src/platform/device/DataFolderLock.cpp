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

namespace {
// Takes an exclusive flock on `fd` without waiting: 0, or the errno that refused it.
int LockNow(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return errno;
  return 0;
}
}  // namespace

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
  if (folderFd_ >= 0) ::close(folderFd_);
  std::lock_guard<std::mutex> guard(RegistryMutex());
  auto it = Registry().find({device_, inode_});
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
  const Key key{st.st_dev, st.st_ino};

  std::lock_guard<std::mutex> guard(RegistryMutex());
  if (auto it = Registry().find(key); it != Registry().end())
    if (auto held = it->second.lock()) return held;

  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return Error{"the data folder " + folder + " cannot be written (" + std::strerror(errno) +
                 "); pass --data-dir DIR"};
  const std::string busy =
      "the game is already running on the data folder " + folder + "; close it first, or pass another --data-dir";
  // The folder itself is locked: a lock file can be deleted or replaced while a game runs,
  // but a lock on the folder stays with it whatever happens to the files inside.
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0)
    return Error{"the data folder " + folder + " cannot be read (" + std::strerror(errno) + "); pass --data-dir DIR"};
  if (int err = LockNow(folderFd); err != 0) {
    ::close(folderFd);
    if (err == EWOULDBLOCK) return Error{busy};
    return Error{"cannot lock the data folder " + folder + ": " + std::strerror(err)};
  }
  // The lock file too, for a game of an earlier version that locks only that.
  const std::string path = folder + "/" + kDataFolderLockName;
  // No O_TRUNC: a lock file another game holds is opened and left as it is.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    ::close(folderFd);
    return Error{"the data folder " + folder + " cannot be written (" + kDataFolderLockName + ": " +
                 std::strerror(err) + "); pass --data-dir DIR"};
  }
  struct stat ls {};
  if (::fstat(fd, &ls) != 0 || !S_ISREG(ls.st_mode)) {
    ::close(fd);
    ::close(folderFd);
    return Error{"the data folder " + folder + " holds a " + kDataFolderLockName + " that is not a file"};
  }
  if (int err = LockNow(fd); err != 0) {
    ::close(fd);
    ::close(folderFd);
    if (err == EWOULDBLOCK) return Error{busy};
    return Error{"cannot lock the data folder " + folder + ": " + std::strerror(err)};
  }
  std::shared_ptr<DataFolderLock> lock(new DataFolderLock());
  lock->fd_ = fd;
  lock->folderFd_ = folderFd;
  lock->device_ = key.first;
  lock->inode_ = key.second;
  Registry()[key] = lock;
  return lock;
}

}  // namespace tp
