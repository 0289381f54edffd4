/*
 * Works out which part of an image's rectangle is drawn, and reads the two image enums from JSON
 * strings. Any other value fails through the load context and leaves the output unchanged.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace tp {

Vec4 Image::FilledFraction() const {
  if (type != Type::Filled) return {0, 0, 1, 1};
  // An amount of 0.25 gives (0, 0, 0.25, 1) horizontally; 1.5 counts as 1.
  float f = std::clamp(fillAmount, 0.0f, 1.0f);
  return fillMethod == FillMethod::Horizontal ? Vec4{0, 0, f, 1} : Vec4{0, 0, 1, f};
}

Status FieldCodec<Image::Type>::Load(Image::Type& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j == "simple")
    out = Image::Type::Simple;
  else if (j == "filled")
    out = Image::Type::Filled;
  else
    return ctx.Fail("expected \"simple\" or \"filled\"");
  return {};
}

Status FieldCodec<Image::FillMethod>::Load(Image::FillMethod& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j == "horizontal")
    out = Image::FillMethod::Horizontal;
  else if (j == "vertical")
    out = Image::FillMethod::Vertical;
  else
    return ctx.Fail("expected \"horizontal\" or \"vertical\"");
  return {};
}

}  // namespace tp
