#pragma once
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/core/MathTypes.h"

namespace tp {

// Camera settings of one level: where the camera is parked, how far the intro glides,
// and the height band of the follow camera.
struct CameraStartClass {
  int LevelNumber = 0;
  Vec3 StartPos{0, 0, 0};
  Vec3 EndPos{0, 0, 0};
  bool ShouldAnimate = false;

  static void ReflectRecord(RecordBuilder<CameraStartClass>& b) {
    b.Field("LevelNumber", &CameraStartClass::LevelNumber)
        .Field("StartPos", &CameraStartClass::StartPos)
        .Field("EndPos", &CameraStartClass::EndPos)
        .Field("ShouldAnimate", &CameraStartClass::ShouldAnimate);
  }
};

}  // namespace tp
