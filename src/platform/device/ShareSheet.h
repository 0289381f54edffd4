#pragma once
#include <string>
#include <string_view>

namespace tp {

// The native share sheet: shares a text and/or one file through the system's app chooser.
class IShareSheet {
 public:
  virtual ~IShareSheet() = default;
  // `filePath` empty: no attachment. Returns what the game should tell the player about it
  // (copied, saved where), or nothing when the system's own sheet shows what happens.
  virtual std::string Share(std::string_view text, std::string_view filePath, std::string_view link,
                            std::string_view subject, std::string_view mimeType, bool showChooser,
                            std::string_view chooserTitle) = 0;
};

}  // namespace tp
