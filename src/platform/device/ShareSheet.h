#pragma once
#include <string_view>

namespace tp {

// The native share sheet: shares a text and/or one file through the system's app chooser.
class IShareSheet {
 public:
  virtual ~IShareSheet() = default;
  // `filePath` empty: no attachment.
  virtual void Share(std::string_view text, std::string_view filePath, std::string_view link, std::string_view subject,
                     std::string_view mimeType, bool showChooser, std::string_view chooserTitle) = 0;
};

}  // namespace tp
