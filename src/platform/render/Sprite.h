#pragma once
#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

namespace tp {

// A picture for the interface: a texture and the part of it to show.
// "Sprites/Star" reads assets/Sprites/Star.json ({"texture": "Textures/Atlas", "rect": [x, y, w, h]})
// or, when there is no such file, the whole of assets/Sprites/Star.png.
struct Sprite : Asset {
  std::shared_ptr<Texture> texture;
  // Texture pixels, x from the left, y from the top of the image; w or h 0: the whole texture.
  Vec4 rect{0, 0, 0, 0};

  // The shown part in pixels (x, y, w, h), resolved against the texture size.
  Vec4 PixelRect() const;
  // The same in texture coordinates 0..1 (u from the left, v from the top).
  Vec4 UvRect() const;
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> : RenderAssetCodec<Sprite> {};

}  // namespace tp
