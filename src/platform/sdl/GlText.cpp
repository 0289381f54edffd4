/*
 * Renders strings to white textures with SDL_ttf and keeps them for reuse. Get looks for the text,
 * size, weight and wrap width in the cache and renders only what it does not find. The cache owns
 * the textures, so a returned pointer may be gone after EndFrame and should be fetched again for
 * each frame.
 */
#include "platform/sdl/GlText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace tp {

GlText::GlText() {
  if (TTF_WasInit() == 0) {
    if (TTF_Init() != 0) {
      Log::Warning(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
      return;
    }
    // Set only when SDL_ttf was started here, so the destructor does not shut it down for another
    // user.
    ownsTtf_ = true;
  }
  ready_ = true;
}

GlText::~GlText() {
  cache_.clear();
  // Fonts have to be closed before TTF_Quit; null entries are remembered failures.
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ownsTtf_) TTF_Quit();
}

std::string GlText::FontPath(bool bold) {
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/"};
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* d : dirs) {
    std::string p = std::string(d) + name;
    if (std::filesystem::exists(p)) return p;
  }
  return {};
}

TTF_Font* GlText::Font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  std::string path = FontPath(bold);
  // Without a bold font file, bold text falls back to the regular one.
  if (path.empty() && bold) path = FontPath(false);
  if (!path.empty()) f = TTF_OpenFont(path.c_str(), pixelSize);
  if (!f) Log::Warning("text: no DejaVu font found (install fonts-dejavu-core); text is not drawn");
  fonts_[key] = f;  // a failure is remembered so it is reported once
  return f;
}

const GlTexture* GlText::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
  if (!ready_ || text.empty()) return nullptr;
  // Limited before the key is made, so sizes 600 and 512 share one cache entry.
  pixelSize = std::clamp(pixelSize, 4, 512);
  auto key = std::make_tuple(text, pixelSize, bold, std::max(0, wrapWidth));
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.used = true;
    return it->second.texture.get();
  }
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  // The key holds no colour, so one white texture serves text of any colour.
  SDL_Color white{255, 255, 255, 255};
  // The wrapping renderer also breaks at newlines (with width 0: only there).
  bool lines = wrapWidth > 0 || text.find('\n') != std::string::npos;
  SDL_Surface* s =
      lines ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)))
            : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(s);
  if (!rgba) return nullptr;
  auto tex = std::make_unique<GlTexture>();
  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  // Rows are copied one at a time because the surface may pad them: a width of 5 needs 20 bytes,
  // but pitch can be larger.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  tex->Upload(pixels.data(), rgba->w, rgba->h, true);
  SDL_FreeSurface(rgba);
  auto& e = cache_[key];
  e.texture = std::move(tex);
  e.used = true;
  return e.texture.get();
}

void GlText::EndFrame() {
  // Every second or so, forget strings nobody drew (counters change every frame).
  if (++frames_ < 60) return;
  frames_ = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // An entry used since the last sweep loses its mark and stays; one still unmarked at the next
    // sweep is deleted. A string therefore goes 60 to 119 frames after its last use.
    if (!it->second.used) {
      it = cache_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace tp
