#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace tp {

// A text label drawn inside its rectangle. fontSize is in canvas units (pixels at scale 1);
// `font` names a font of the backend ("DejaVuSans", "DejaVuSans-Bold"). With bestFit the
// backend shrinks the size (down to minSize) until the text fits the rectangle.
class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  std::string text;
  int fontSize = 14;
  std::string font = "DejaVuSans";
  Alignment alignment = Alignment::UpperLeft;
  bool bestFit = false;
  int minSize = 10;
  bool wrap = true;  // break lines at the rectangle's width

  Text() { raycastTarget = false; }
};

// Written by name: "UpperLeft", "MiddleCenter", "LowerRight", ...
template <>
struct FieldCodec<Text::Alignment> {
  static Status Load(Text::Alignment& out, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(Text::Alignment&, const RemapTable&) {}
};

}  // namespace tp
