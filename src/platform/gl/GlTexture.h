#pragma once
#include "platform/gl/GlApi.h"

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
  // Skips the calls when this texture is already bound there (most draws reuse one).
  void Bind(int unit = 0) const;
  // Bindings are remembered within a frame; the renderer forgets them as each frame starts,
  // in case another context or code outside this class bound something meanwhile.
  static void ForgetBindings();
  GLuint Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GLuint id_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace tp
