#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

namespace tp {

class Engine;
class RenderWorld;
class SceneObject;

// A sea behind the main camera's view: sky above a waving water surface, water below that
// darkens with depth, and what is drawn under the surface takes on the water's colour with
// distance. Data only; the scene places one, and a renderer draws the first active one it
// finds (none: no backdrop, no tint).
class SeaBackdrop : public Component {
 public:
  Vec3 shallow{0.12f, 0.56f, 0.72f};
  Vec3 deep{0.02f, 0.13f, 0.30f};
  Vec3 skyTop{0.36f, 0.63f, 0.93f};
  Vec3 skyHorizon{0.82f, 0.92f, 0.98f};
  float bandDistance = 14;  // where along the view the surface band is drawn
  float surfaceHeight = 0;  // world y of the water surface
  // When set, the surface follows the world height of the first object with this name.
  std::string surfaceObject;

  ~SeaBackdrop() override;

  // Brings surfaceHeight to the named object's height. Levels come and go, so while there
  // is none it looks again every 30 frames; the last height stays meanwhile.
  float FollowSurface(Engine& engine);
  const SceneObject* Surface() const { return surface_.Get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Handle<SceneObject> surface_;
  uint64_t nextSearchFrame_ = 0;
  std::weak_ptr<RenderWorld> world_;
};

}  // namespace tp
