#include "platform/gl/GlTexture.h"

#include <vector>

namespace tp {

namespace {
constexpr int kUnits = 8;
int gActiveUnit = -1;        // -1: not known
GLuint gBound[kUnits] = {};  // per unit; 0 also means not known
}  // namespace

void GlTexture::ForgetBindings() {
  gActiveUnit = -1;
  for (GLuint& b : gBound) b = 0;
}

GlTexture::~GlTexture() {
  if (!id_) return;
  for (GLuint& b : gBound)
    if (b == id_) b = 0;
  glDeleteTextures(1, &id_);
}

void GlTexture::Upload(const uint8_t* pixels, int width, int height, bool smooth, bool repeat) {
  if (!id_) glGenTextures(1, &id_);
  width_ = width;
  height_ = height;
  glBindTexture(GL_TEXTURE_2D, id_);
  if (gActiveUnit >= 0) gBound[gActiveUnit] = id_;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows are stored top first; GL samples v = 0 at the first row, so uv (0,0) is the
  // image's top-left. Flip once here so v = 0 is the bottom like every mesh expects.
  std::vector<uint8_t> flipped(static_cast<size_t>(width) * height * 4);
  size_t row = static_cast<size_t>(width) * 4;
  for (int r = 0; r < height; ++r)
    std::copy(pixels + static_cast<size_t>(height - 1 - r) * row, pixels + static_cast<size_t>(height - r) * row,
              flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * row));
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlTexture::Bind(int unit) const {
  if (unit < 0 || unit >= kUnits) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
    gActiveUnit = -1;
    return;
  }
  if (gActiveUnit != unit) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    gActiveUnit = unit;
  }
  if (gBound[unit] != id_ || id_ == 0) {
    glBindTexture(GL_TEXTURE_2D, id_);
    gBound[unit] = id_;
  }
}

}  // namespace tp
