#pragma once
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace tp {

// The system calls a durable write is made of. Tests replace them to fail any step.
struct FileOps {
  int (*open)(const char* path, int flags, int mode);
  long (*write)(int fd, const void* data, unsigned long size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
};
FileOps& CurrentFileOps();
FileOps SystemFileOps();

// Writes `bytes` to `path` whole: a temporary file in the same folder, written, fsynced,
// renamed over the old file, then the folder fsynced. On any failure the temporary file
// is removed, the old file is left byte for byte, and one clear error is returned.
Status WriteFileAtomic(const std::string& path, std::string_view bytes);

// Temporary files left by a crash mid-write have this marker in their names.
inline constexpr std::string_view kTempMarker = ".tmp-";

}  // namespace tp
