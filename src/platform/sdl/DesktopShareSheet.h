#pragma once
#include <functional>
#include <string>

#include "platform/device/ShareSheet.h"

namespace tp {

// Sharing on a desktop: the text goes to the clipboard (with a short confirmation), a
// file is opened with xdg-open.
class DesktopShareSheet : public IShareSheet {
 public:
  void Share(std::string_view text, std::string_view filePath, std::string_view link, std::string_view subject,
             std::string_view mimeType, bool showChooser, std::string_view chooserTitle) override;

  // Shows the confirmation ("Copied to the clipboard"); without one it goes to the log.
  std::function<void(const std::string&)> onConfirm;
  // Puts text on the clipboard; true when it worked. Defaults to SDL's clipboard.
  std::function<bool(const std::string&)> setClipboard;

 private:
  void Confirm(const std::string& message);
};

}  // namespace tp
