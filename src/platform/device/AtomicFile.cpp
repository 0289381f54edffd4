#include "platform/device/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"

namespace tp {

namespace {
int SysOpen(const char* p, int f, int m) { return ::open(p, f, m); }
long SysWrite(int fd, const void* d, unsigned long n) { return ::write(fd, d, n); }

// O_EXCL refuses an existing name, a dangling link included; O_NOFOLLOW says so twice.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr int kNameTries = 16;
}  // namespace

FileOps SystemFileOps() { return FileOps{SysOpen, SysWrite, ::fsync, ::close, ::rename, ::unlink, ::link}; }

FileOps& CurrentFileOps() {
  static FileOps ops = SystemFileOps();
  return ops;
}

std::string TempNameFor(const std::string& path, std::string_view marker) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char random[12] = {};
  // getentropy, not getrandom: the browser build's C library has only the former. A failure
  // leaves a predictable name, which the exclusive, link-refusing open still keeps safe.
  if (::getentropy(random, sizeof random) != 0) Log::Warning("no system randomness for a temporary file name");
  std::string name = path + std::string(marker);
  for (unsigned char c : random) name += kLetters[c % (sizeof kLetters - 1)];
  return name;
}

Status WriteFileAtomic(const std::string& path, std::string_view bytes, const std::string& keepPreviousAs) {
  FileOps& ops = CurrentFileOps();
  std::string tmp;
  int fd = -1;
  for (int i = 0; i < kNameTries && fd < 0; ++i) {
    tmp = TempNameFor(path);
    fd = ops.open(tmp.c_str(), kCreateFlags, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Error{"could not save " + path + ": cannot create a file there: " + std::strerror(errno)};
  auto fail = [&](const char* step, int err) -> Status {
    ops.unlink(tmp.c_str());
    return Error{"could not save " + path + ": " + step + " failed: " + std::strerror(err) +
                 "; the previous file was kept"};
  };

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

  // With a copy to keep, the current file gets a second name first; once the new file is in
  // place that name moves over the old copy. A crash in between leaves that second name
  // (TidyAfterCrash settles it), never the copy and the file sharing one inode. Only a
  // regular file is kept, never what a planted link points at.
  std::string previous;
  if (!keepPreviousAs.empty()) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      previous = TempNameFor(keepPreviousAs, kPreviousMarker);
      if (ops.link(path.c_str(), previous.c_str()) != 0) {
        Log::Warning("could not keep the previous " + path + " as " + keepPreviousAs + ": " + std::strerror(errno));
        previous.clear();
      }
    }
  }
  if (ops.rename(tmp.c_str(), path.c_str()) != 0) {
    if (!previous.empty()) ops.unlink(previous.c_str());
    return fail("rename", errno);
  }
  if (!previous.empty() && ops.rename(previous.c_str(), keepPreviousAs.c_str()) != 0) {
    Log::Warning("could not keep the previous " + path + " as " + keepPreviousAs + ": " + std::strerror(errno));
    ops.unlink(previous.c_str());
  }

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

void TidyAfterCrash(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
  ::closedir(dir);
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (name.find(kTempMarker) != std::string::npos) {
      ::unlink(path.c_str());
      continue;
    }
    const size_t at = name.rfind(kPreviousMarker);
    if (at == std::string::npos || at == 0) continue;
    // One name left: the file it was kept from was replaced, so this is the newest copy.
    // More: the save never finished, and the copy already in place is the right one.
    if (st.st_nlink == 1 && ::rename(path.c_str(), (folder + "/" + name.substr(0, at)).c_str()) == 0) {
      Log::Info("kept " + name.substr(0, at) + " from a save a crash cut short");
      continue;
    }
    ::unlink(path.c_str());
  }
}

}  // namespace tp
