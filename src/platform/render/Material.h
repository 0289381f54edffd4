#pragma once
#include <memory>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

namespace tp {

// How a surface looks: a colour multiplied with its main texture (none: plain colour).
// "Materials/Sea" reads assets/Materials/Sea.json: {"color": [r, g, b, a], "mainTexture": "Textures/Sea"}.
struct Material : Asset {
  Color color{1, 1, 1, 1};
  std::shared_ptr<Texture> mainTexture;
};

template <>
struct FieldCodec<std::shared_ptr<Material>> : RenderAssetCodec<Material> {};

}  // namespace tp
