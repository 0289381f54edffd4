#pragma once
#include "platform/assets/FieldCodec.h"

namespace tp {

// Scene data kept for the designers; nothing reads it.
struct BotProbabilityPerLevel {
  int LevelNumber = 0;

  static void ReflectRecord(RecordBuilder<BotProbabilityPerLevel>& b) {
    b.Field("LevelNumber", &BotProbabilityPerLevel::LevelNumber);
  }
};

}  // namespace tp
