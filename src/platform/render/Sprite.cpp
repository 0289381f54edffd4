#include "platform/render/Sprite.h"

namespace tp {

Vec4 Sprite::PixelRect() const {
  float w = texture ? static_cast<float>(texture->width) : 0;
  float h = texture ? static_cast<float>(texture->height) : 0;
  if (rect.z <= 0 || rect.w <= 0) return {0, 0, w, h};
  return rect;
}

// For a 256x128 texture, the rect (64, 32, 128, 64) gives (0.25, 0.25, 0.5, 0.5). A missing or
// zero-sized texture divides by 1 instead of 0.
Vec4 Sprite::UvRect() const {
  Vec4 p = PixelRect();
  float w = texture && texture->width > 0 ? static_cast<float>(texture->width) : 1;
  float h = texture && texture->height > 0 ? static_cast<float>(texture->height) : 1;
  return {p.x / w, p.y / h, p.z / w, p.w / h};
}

}  // namespace tp
