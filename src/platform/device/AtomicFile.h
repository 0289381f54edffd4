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
  int (*link)(const char* from, const char* to);
};
FileOps& CurrentFileOps();
FileOps SystemFileOps();

// Writes `bytes` to `path` whole: a temporary file in the same folder, written, fsynced,
// renamed over the old file, then the folder fsynced. On any failure the temporary file
// is removed, the old file is left byte for byte, and one clear error is returned.
// The temporary file has an unpredictable name and is created exclusively, never through
// a link, so nothing planted in the folder can redirect the write.
// With `keepPreviousAs`, the file being replaced becomes that file (no copy: its name moves)
// just before the new one takes its place; the swap never leaves `path` missing.
Status WriteFileAtomic(const std::string& path, std::string_view bytes, const std::string& keepPreviousAs = {});

// Temporary files left by a crash mid-write have this marker in their names.
inline constexpr std::string_view kTempMarker = ".tmp-";
// The second name a file to keep gets while its successor moves in. Left by a crash, it is
// a whole earlier file: the newest previous one when nothing else names it any more.
inline constexpr std::string_view kPreviousMarker = ".prev-";

// A name for a new temporary file beside `path`: path + marker + random letters.
std::string TempNameFor(const std::string& path, std::string_view marker = kTempMarker);

// Start-up tidying of a folder after a crash: partial files go; a kept previous file whose
// successor moved in before the crash takes its place as the copy (else it goes too).
void TidyAfterCrash(const std::string& folder);

}  // namespace tp
