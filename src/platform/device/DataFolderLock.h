#pragma once
#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace tp {

// The file in a data folder whose lock says a game holds that folder.
inline constexpr const char* kDataFolderLockName = "tidepath.lock";

// One game per data folder: two processes each saving the copy they hold in memory would
// lose one's progress. The lock (flock on the lock file) lasts as long as any holder in this
// process; several engines of one process (tests, tools) share it, another process is
// refused. The folder itself is locked as well as the lock file, so deleting or replacing
// the lock file while a game runs lets no second game in. Taking it changes no file of a
// folder that someone else holds.
class DataFolderLock {
 public:
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Creates the folder if needed and takes it for this process. The error is one line that
  // says what is wrong with the folder (not a folder, cannot be written, already in use).
  static Result<std::shared_ptr<DataFolderLock>> Acquire(const std::string& folder);

 private:
  DataFolderLock() = default;
  int fd_ = -1;        // the lock file
  int folderFd_ = -1;  // the folder
  unsigned long long device_ = 0, inode_ = 0;
};

}  // namespace tp
