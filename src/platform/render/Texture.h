#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Result.h"

namespace tp {

// A picture: "Textures/Dress_1" reads assets/Textures/Dress_1.png.
// Pixels are RGBA, 8 bits per channel, rows from the top of the image.
struct Texture : Asset {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  // Decodes PNG (or any format stb_image reads) bytes; `name` is only for the message.
  static Result<std::shared_ptr<Texture>> Decode(const std::string& bytes, const std::string& name);
  // A texture of one colour, for code-made content and tests.
  static std::shared_ptr<Texture> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
};

// Installs the loaders of the render asset kinds (textures, sprites, materials, clips,
// animator controllers) on `db` if they are missing.
void InstallRenderAssetLoaders(AssetDatabase& db);

// Asset fields of the render kinds make sure the loaders exist before they load.
template <class T>
struct RenderAssetCodec {
  static Status Load(std::shared_ptr<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    InstallRenderAssetLoaders(ctx.Assets());
    return LoadAssetField(out, j, ctx);
  }
  static void Remap(std::shared_ptr<T>&, const RemapTable&) {}
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> : RenderAssetCodec<Texture> {};

}  // namespace tp
