#pragma once
#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"

namespace tp {

class RectTransform;

// Base of the visible interface pieces (images, texts): a colour (with alpha) and whether
// touches can hit it. A graphic draws its object's RectTransform rectangle; siblings draw
// in order, so later siblings lie on top and are hit first.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  RectTransform* GetRectTransform() const;
  void SetAlpha(float a) { color.a = a; }

 protected:
  Graphic() = default;
};

}  // namespace tp
