// The desktop's share sheet says what it did, for the game's notice, and opens nothing.
#ifdef TIDEPATH_HAS_SDL
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sdl/DesktopShareSheet.h"

namespace tp::test {
namespace {

// Runs Share over a table of inputs with a lambda standing in for the clipboard, then compares the
// sentence it returns with the text that reached the lambda. Each case has its own sheet and its
// own capture, so no result carries over to the next.
TEST(DesktopShareSheet, TellsWhatWasCopiedAndWhereThePictureIs) {
  struct Case {
    const char* name;
    const char* text;
    const char* file;
    const char* link;
    bool clipboardWorks;
    const char* told;
    std::optional<std::string> copied;
  };
  const Case cases[] = {
      {"text and picture", "I swam", "/data/shot.png", "", true,
       "Copied to the clipboard. Screenshot saved in /data/shot.png", "I swam"},
      {"text only", "Try it", "", "", true, "Copied to the clipboard.", "Try it"},
      {"text and link", "Try it", "", "https://x.example", true, "Copied to the clipboard.",
       "Try it https://x.example"},
      {"picture only", "", "/data/shot.png", "", true, "Screenshot saved in /data/shot.png", std::nullopt},
      {"no clipboard", "I swam", "/data/shot.png", "", false, "Screenshot saved in /data/shot.png", "I swam"},
      {"nothing", "", "", "", true, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopShareSheet sheet;
    std::optional<std::string> copied;
    sheet.setClipboard = [&](const std::string& text) {
      copied = text;
      return c.clipboardWorks;
    };
    EXPECT_EQ(sheet.Share(c.text, c.file, c.link, "subject", "image/png", true, "title"), c.told);
    EXPECT_EQ(copied, c.copied);
  }
}

}  // namespace
}  // namespace tp::test
#endif
