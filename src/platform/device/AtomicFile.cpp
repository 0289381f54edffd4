#include "platform/device/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace tp {

namespace {
int SysOpen(const char* p, int f, int m) { return ::open(p, f, m); }
long SysWrite(int fd, const void* d, unsigned long n) { return ::write(fd, d, n); }
}  // namespace

FileOps SystemFileOps() { return FileOps{SysOpen, SysWrite, ::fsync, ::close, ::rename, ::unlink}; }

FileOps& CurrentFileOps() {
  static FileOps ops = SystemFileOps();
  return ops;
}

Status WriteFileAtomic(const std::string& path, std::string_view bytes) {
  FileOps& ops = CurrentFileOps();
  static std::atomic<unsigned> counter{0};
  std::string tmp = path + std::string(kTempMarker) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  auto fail = [&](const char* step, int err) -> Status {
    ops.unlink(tmp.c_str());
    return Error{"could not save " + path + ": " + step + " failed: " + std::strerror(err) +
                 "; the previous file was kept"};
  };

  int fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Error{"could not save " + path + ": cannot create a file there: " + std::strerror(errno)};
  size_t done = 0;
  while (done < bytes.size()) {
    long n = ops.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;  // a write that makes no progress is a full disk
      ops.close(fd);
      return fail("write", err);
    }
    done += static_cast<size_t>(n);
  }
  // A failed fsync is never retried on the same descriptor: the data may already be lost.
  if (ops.fsync(fd) != 0) {
    int err = errno;
    ops.close(fd);
    return fail("fsync", err);
  }
  if (ops.close(fd) != 0) return fail("close", errno);
  if (ops.rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno);

  // Make the rename itself durable.
  std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
  if (dir.empty()) dir = ".";
  int dfd = ops.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dfd >= 0) {
    int rc = ops.fsync(dfd);
    int err = errno;
    ops.close(dfd);
    // The new file is in place and is what every reader sees now; calling the write failed
    // would make the caller keep its old state in memory while the disk holds the new one.
    if (rc != 0)
      Log::Error("saved " + path + " but could not flush its folder (" + std::string(std::strerror(err)) +
                 "); a power loss now may bring back the previous file");
  }
  return {};
}

}  // namespace tp
