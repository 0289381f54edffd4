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
  std::vector<uint8_t> pixels;  // width * height * 4 (empty until DecodePixels when decoding waits)

  // Decodes PNG (or any format stb_image reads) bytes; `name` is only for the message.
  // With decodeWhenUsed only the header is read here (size, format) and the bytes are kept
  // for DecodePixels.
  static Result<std::shared_ptr<Texture>> Decode(const std::string& bytes, const std::string& name);
  // The browser decodes on its one thread before its first frame: only the pictures that
  // frame shows need their pixels then.
  static inline bool decodeWhenUsed = false;
  // Decodes kept bytes into pixels (nothing when already done); false (with a message
  // logged once) when the image's data is broken.
  bool DecodePixels();
  // Decodes one picture still waiting since it was loaded (oldest first, skipping any no
  // longer held); false when none waits. For a browser's idle moments before it draws.
  static bool DecodeOneWaiting();

  // A texture of one colour, for code-made content and tests.
  static std::shared_ptr<Texture> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

 private:
  std::string encoded_;
  std::string name_;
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
