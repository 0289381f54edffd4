#pragma once
#include "platform/core/Component.h"

namespace tp {

// An outline around the text (or image) of its own object: the backend draws the graphic
// again in effectColor, shifted by effectDistance canvas units in x and -y and both mirrored,
// beneath the graphic itself.
class Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
};

}  // namespace tp
