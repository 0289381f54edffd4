#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace tp {

// Follow camera: fixed x / z, height follows the target inside the level's band.
class CameraMovement : public Component {
 public:
  Handle<Transform> target;
  Handle<Transform> thisTransform;
  Vec2 clampVector{0, 0};

  void OnEnable() override;
  void LateUpdate() override;

 private:
  friend void RegisterSessionTypes();
  friend struct GamePlayTestAccess;
  float posX = 0;
  float posY = 0;
  float posZ = 0;
  Vec3 CameraStartPos{0, 0, 0};
  Vec3 CameraEndPos{0, 0, 0};
};

}  // namespace tp
