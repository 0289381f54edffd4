#pragma once
#include "platform/sdl/GlApi.h"

#include <cstdint>

namespace tp {

// An RGBA texture on the GPU.
class GlTexture {
 public:
  GlTexture() = default;
  ~GlTexture();
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // `pixels`: width * height RGBA bytes, rows from the top (the way images are stored).
  void Upload(const uint8_t* pixels, int width, int height, bool smooth = true, bool repeat = false);
  void Bind(int unit = 0) const;
  GLuint Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GLuint id_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace tp
