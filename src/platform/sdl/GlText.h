#pragma once
#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/sdl/GlTexture.h"

namespace tp {

// Text drawn with SDL_ttf into textures, white on transparent so any colour can tint it.
// Fonts are DejaVu from the system font folder; rendered strings are cached.
class GlText {
 public:
  GlText();
  ~GlText();
  GlText(const GlText&) = delete;
  GlText& operator=(const GlText&) = delete;

  bool Ready() const { return ready_; }
  // The texture for `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: no wrap).
  // Null when the text is empty or no font could be opened.
  const GlTexture* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth);
  // Drops textures not used since the last call (once per frame keeps the cache small).
  void EndFrame();

  static std::string FontPath(bool bold);

 private:
  TTF_Font* Font(int pixelSize, bool bold);

  struct Entry {
    std::unique_ptr<GlTexture> texture;
    bool used = true;
  };
  bool ready_ = false;
  bool ownsTtf_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool, int>, Entry> cache_;
  int frames_ = 0;
};

}  // namespace tp
