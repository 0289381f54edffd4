#pragma once
#include <functional>
#include <string>

#include "platform/device/ShareSheet.h"

namespace tp {

// Sharing on a desktop: the text goes to the clipboard, and a file stays where the game saved
// it. Nothing is opened over the game's window; the player is told, in the game, what was done.
class DesktopShareSheet : public IShareSheet {
 public:
  std::string Share(std::string_view text, std::string_view filePath, std::string_view link, std::string_view subject,
                    std::string_view mimeType, bool showChooser, std::string_view chooserTitle) override;

  // Puts text on the clipboard; true when it worked. Defaults to SDL's clipboard.
  std::function<bool(const std::string&)> setClipboard;
};

}  // namespace tp
