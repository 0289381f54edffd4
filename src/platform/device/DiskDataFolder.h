#pragma once
#include "platform/core/Devices.h"

namespace tp {

// The persistent data folder on a real file system. Only regular files are read: a link,
// FIFO, device or folder at a name counts as no file there (and a warning names it), so
// nothing planted in the folder can hang a read or lead one outside.
class DiskDataFolder : public IDataFolder {
 public:
  // Creates the folder if needed and removes temporary files that a crash left behind.
  explicit DiskDataFolder(std::string folder);

  std::string Path() const override { return folder_; }
  std::string PathOf(std::string_view name) const override;
  bool Exists(std::string_view name) const override;
  std::optional<std::string> ReadAll(std::string_view name) const override;
  Status WriteAll(std::string_view name, std::string_view bytes) override;
  Status WriteAllKeepingPrevious(std::string_view name, std::string_view bytes, std::string_view previousName) override;
  std::string NotAFile(std::string_view name) const override;
  bool Delete(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  std::string SetAside(std::string_view name, bool keepInPlace = false) override;
  std::vector<std::string> List(std::string_view pattern) const override;

  // No data file comes near this; a larger one is refused rather than read into memory.
  static constexpr long long kMaxReadBytes = 64ll << 20;

 private:
  std::string folder_;
};

// Plain file names only: no folders, no "..", nothing absolute.
bool IsPlainFileName(std::string_view name);

// "a FIFO", "a symbolic link", ... for a file type from stat's st_mode.
std::string DescribeFileType(unsigned mode);

}  // namespace tp
