/*
 * Turns a share request into desktop actions: text and link go to the clipboard as one string, and
 * a file is opened by a helper program. Both can happen in one call, and an empty part is skipped.
 */
#include "platform/sdl/DesktopShareSheet.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/sdl/DesktopLauncher.h"

namespace tp {

void DesktopShareSheet::Confirm(const std::string& message) {
  if (onConfirm)
    onConfirm(message);
  else
    Log::Info(message);
}

void DesktopShareSheet::Share(std::string_view text, std::string_view filePath, std::string_view link, std::string_view,
                              std::string_view, bool, std::string_view) {
  std::string body(text);
  // The space is added only after existing text, so a link shared alone is copied without a
  // leading blank.
  if (!link.empty()) body += (body.empty() ? "" : " ") + std::string(link);
  if (!body.empty()) {
    bool copied = setClipboard ? setClipboard(body) : SDL_SetClipboardText(body.c_str()) == 0;
    if (copied)
      Confirm("Copied to the clipboard");
    else
      Log::Warning(std::string("share: cannot copy to the clipboard: ") + SDL_GetError());
  }
  if (!filePath.empty()) {
    auto launch = DesktopLauncher::Start({"xdg-open", std::string(filePath)});
    // Other start errors have already been logged by the launcher.
    if (launch.outcome == DesktopLauncher::Outcome::NotInstalled)
      Log::Warning("share: xdg-open is not installed, so " + std::string(filePath) + " cannot be opened");
  }
}

}  // namespace tp
