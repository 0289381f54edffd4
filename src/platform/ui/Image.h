#pragma once
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace tp {

// A picture filling its rectangle, tinted by `color` (no sprite: a plain coloured rectangle).
// Filled images show only `fillAmount` (0..1) of it, from the left (horizontal) or from the
// bottom (vertical).
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;

  // The part of the rectangle that is drawn, as fractions (x0, y0, x1, y1) of it.
  Vec4 FilledFraction() const;
};

template <>
struct FieldCodec<Image::Type> {
  static Status Load(Image::Type& out, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(Image::Type&, const RemapTable&) {}
};
template <>
struct FieldCodec<Image::FillMethod> {
  static Status Load(Image::FillMethod& out, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(Image::FillMethod&, const RemapTable&) {}
};

}  // namespace tp
