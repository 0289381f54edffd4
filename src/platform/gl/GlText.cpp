#include "platform/gl/GlText.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"

namespace tp {

struct GlText::Font {
  std::string bytes;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  bool ok = false;
};

namespace {

// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    uint32_t cp = extra <= 0 ? c : (c & (0x3Fu >> extra));
    bool bad = extra < 0;
    for (int k = 1; !bad && k <= extra; ++k) {
      size_t j = i + static_cast<size_t>(k);
      if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80)
        bad = true;
      else
        cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3Fu);
    }
    out.push_back(bad ? 0xFFFDu : cp);
    i += bad ? 1 : static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

GlText::GlText() { ready_ = true; }
GlText::~GlText() = default;

std::string GlText::FontPath(bool bold) {
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/",
                        "/fonts/"};
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* d : dirs) {
    std::string p = std::string(d) + name;
    if (std::filesystem::exists(p)) return p;
  }
  return {};
}

GlText::Font* GlText::FontFor(bool bold) {
  auto& slot = fonts_[bold];
  if (slot) return slot->ok ? slot.get() : nullptr;
  slot = std::make_unique<Font>();  // a failure is remembered so it is reported once
  std::string path = FontPath(bold);
  if (path.empty() && bold) path = FontPath(false);
  if (!path.empty()) {
    // One read of the whole file (a stream iterator copies a character at a time, which the
    // browser's first frame felt).
    if (auto bytes = AssetDatabase::ReadFileBytes(path)) slot->bytes = std::move(*bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(slot->bytes.data());
    slot->ok = !slot->bytes.empty() && stbtt_InitFont(&slot->info, data, stbtt_GetFontOffsetForIndex(data, 0)) != 0;
  }
  if (!slot->ok) Log::Warning("text: no DejaVu font found (install fonts-dejavu-core); text is not drawn");
  return slot->ok ? slot.get() : nullptr;
}

GlText::Bitmap GlText::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, float lineAlign) {
  Bitmap bmp;
  Font* font = text.empty() ? nullptr : FontFor(bold);
  if (!font) return bmp;
  const stbtt_fontinfo* info = &font->info;
  // The size is the em square in pixels, as a 72-dpi point size would be.
  float scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &lineGap);
  const int asc = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale));
  const int lineHeight = asc + static_cast<int>(std::ceil(static_cast<float>(-descent) * scale));
  const int lineSkip = lineHeight + static_cast<int>(std::lround(static_cast<float>(lineGap) * scale));

  std::vector<uint32_t> cps = Decode(text);
  auto advance = [&](uint32_t cp, uint32_t next) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &adv, &lsb);
    float a = static_cast<float>(adv);
    if (next)
      a += static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(cp), static_cast<int>(next)));
    return a * scale;
  };
  // Each character's advance alone and with the kerning to the next, looked up once: the
  // line breaking below measures the same stretches many times over.
  std::vector<float> alone(cps.size()), kerned(cps.size());
  for (size_t i = 0; i < cps.size(); ++i) {
    alone[i] = advance(cps[i], 0);
    kerned[i] = i + 1 < cps.size() ? advance(cps[i], cps[i + 1]) : alone[i];
  }
  auto widthOf = [&](size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) w += i + 1 < to ? kerned[i] : alone[i];
    return w;
  };
  // Lines: broken at newlines, then (with a width) at the last space that fits, or inside a
  // word too long for a line of its own.
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0;
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i < cps.size() && cps[i] != '\n') continue;
    size_t from = start, end = i;
    while (wrapWidth > 0 && from < end && widthOf(from, end) > static_cast<float>(wrapWidth)) {
      size_t cut = end;
      while (cut > from && widthOf(from, cut) > static_cast<float>(wrapWidth)) --cut;
      size_t space = cut;
      while (space > from && cps[space] != ' ') --space;
      if (space > from) cut = space;
      if (cut == from) cut = from + 1;
      lines.emplace_back(from, cut);
      from = cut;
      while (from < end && cps[from] == ' ') ++from;
    }
    lines.emplace_back(from, end);
    start = i + 1;
  }
  float widest = 0;
  for (auto [a, b] : lines) widest = std::max(widest, widthOf(a, b));
  bmp.width = std::max(1, static_cast<int>(std::ceil(widest)));
  bmp.height = lineHeight + lineSkip * static_cast<int>(lines.size() - 1);
  std::vector<uint8_t> cover(static_cast<size_t>(bmp.width) * bmp.height, 0);
  for (size_t l = 0; l < lines.size(); ++l) {
    float x = std::floor((widest - widthOf(lines[l].first, lines[l].second)) * std::clamp(lineAlign, 0.0f, 1.0f));
    const int baseline = asc + lineSkip * static_cast<int>(l);
    for (size_t i = lines[l].first; i < lines[l].second; ++i) {
      uint32_t cp = cps[i];
      float fx = x - std::floor(x);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetCodepointBitmapBoxSubpixel(info, static_cast<int>(cp), scale, scale, fx, 0, &x0, &y0, &x1, &y1);
      int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        std::vector<uint8_t> glyph(static_cast<size_t>(gw) * gh);
        stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, scale, scale, fx, 0, static_cast<int>(cp));
        int ox = static_cast<int>(std::floor(x)) + x0, oy = baseline + y0;
        for (int gy = 0; gy < gh; ++gy) {
          int py = oy + gy;
          if (py < 0 || py >= bmp.height) continue;
          for (int gx = 0; gx < gw; ++gx) {
            int px = ox + gx;
            if (px < 0 || px >= bmp.width) continue;
            uint8_t& c = cover[static_cast<size_t>(py) * bmp.width + px];
            c = static_cast<uint8_t>(std::min(255, c + glyph[static_cast<size_t>(gy) * gw + gx]));
          }
        }
      }
      x += i + 1 < lines[l].second ? kerned[i] : alone[i];
    }
  }
  bmp.rgba.resize(cover.size() * 4);
  for (size_t i = 0; i < cover.size(); ++i) {
    bmp.rgba[i * 4 + 0] = bmp.rgba[i * 4 + 1] = bmp.rgba[i * 4 + 2] = 255;
    bmp.rgba[i * 4 + 3] = cover[i];
  }
  return bmp;
}

const GlTexture* GlText::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, float lineAlign) {
  if (!ready_ || text.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  const KeyView view{text, pixelSize, bold, std::max(0, wrapWidth), lineAlign};
  if (auto it = cache_.find(view); it != cache_.end()) {
    it->second.used = true;
    return it->second.texture.get();
  }
  Bitmap bmp = Render(text, pixelSize, bold, std::max(0, wrapWidth), lineAlign);
  if (bmp.rgba.empty()) return nullptr;
  auto tex = std::make_unique<GlTexture>();
  tex->Upload(bmp.rgba.data(), bmp.width, bmp.height, true);
  auto& e = cache_[Key{text, pixelSize, bold, std::max(0, wrapWidth), lineAlign}];
  e.texture = std::move(tex);
  e.used = true;
  return e.texture.get();
}

void GlText::EndFrame() {
  // Every second or so, forget strings nobody drew (counters change every frame).
  if (++frames_ < 60) return;
  frames_ = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (!it->second.used) {
      it = cache_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace tp
