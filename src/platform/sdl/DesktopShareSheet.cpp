/*
 * Joins text and link into one string, copies it to the clipboard, and returns a sentence telling
 * the player what happened. The result is empty when there was no file and nothing was copied.
 */
#include "platform/sdl/DesktopShareSheet.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace tp {

std::string DesktopShareSheet::Share(std::string_view text, std::string_view filePath, std::string_view link,
                                     std::string_view, std::string_view, bool, std::string_view) {
  std::string body(text);
  // The space goes in only between two non-empty pieces, so a link alone is copied bare.
  if (!link.empty()) body += (body.empty() ? "" : " ") + std::string(link);
  std::string told;
  if (!body.empty()) {
    // SDL reports success as 0, hence the comparison.
    const bool copied = setClipboard ? setClipboard(body) : SDL_SetClipboardText(body.c_str()) == 0;
    if (copied)
      told = "Copied to the clipboard.";
    else
      Log::Warning(std::string("share: cannot copy to the clipboard: ") + SDL_GetError());
  }
  // An image viewer opened here would cover the game; where the picture is is enough.
  if (!filePath.empty()) told += std::string(told.empty() ? "" : " ") + "Screenshot saved in " + std::string(filePath);
  Log::Info("share: " + told);
  return told;
}

}  // namespace tp
