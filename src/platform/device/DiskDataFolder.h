#pragma once
#include "platform/device/Devices.h"

namespace tp {

// The persistent data folder on a real file system.
class DiskDataFolder : public IDataFolder {
 public:
  // Creates the folder if needed and removes temporary files that a crash left behind.
  explicit DiskDataFolder(std::string folder);

  std::string Path() const override { return folder_; }
  std::string PathOf(std::string_view name) const override;
  bool Exists(std::string_view name) const override;
  std::optional<std::string> ReadAll(std::string_view name) const override;
  Status WriteAll(std::string_view name, std::string_view bytes) override;
  bool Delete(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  std::vector<std::string> List(std::string_view pattern) const override;

 private:
  std::string folder_;
};

// Plain file names only: no folders, no "..", nothing absolute.
bool IsPlainFileName(std::string_view name);

}  // namespace tp
