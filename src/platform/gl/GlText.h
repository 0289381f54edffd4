#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gl/GlTexture.h"

namespace tp {

// Text drawn with stb_truetype into textures, white on transparent so any colour can tint it.
// Fonts are DejaVu from the system font folder (or the browser build's packed copy); rendered
// strings are cached. Lines are placed across the widest one by `lineAlign` (0 left, 0.5
// centred, 1 right); the desktop and the browser draw the same pixels.
class GlText {
 public:
  GlText();
  ~GlText();
  GlText(const GlText&) = delete;
  GlText& operator=(const GlText&) = delete;

  bool Ready() const { return ready_; }
  // The texture for `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: no wrap).
  // Null when the text is empty or no font could be opened.
  const GlTexture* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, float lineAlign = 0);
  // Drops textures not used since the last call (once per frame keeps the cache small).
  void EndFrame();

  static std::string FontPath(bool bold);

  // White-on-transparent RGBA pixels of `text` (rows from the top), without a GL context.
  struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  Bitmap Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, float lineAlign = 0);

 private:
  struct Font;
  Font* FontFor(bool bold);

  bool ready_ = false;
  std::map<bool, std::unique_ptr<Font>> fonts_;
  struct Entry {
    std::unique_ptr<GlTexture> texture;
    bool used = true;
  };
  std::map<std::tuple<std::string, int, bool, int, float>, Entry> cache_;
  int frames_ = 0;
};

}  // namespace tp
