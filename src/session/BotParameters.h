#pragma once
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/core/SceneObject.h"

namespace tp {

// Another character of the scene; only playerObject is read (to redress it).
struct BotParameters {
  Handle<SceneObject> playerObject;
  int playerIndex = 0;
  std::string PlayerName;
  int PlayerScore = 0;

  static void ReflectRecord(RecordBuilder<BotParameters>& b) {
    b.Field("playerObject", &BotParameters::playerObject)
        .Field("playerIndex", &BotParameters::playerIndex)
        .Field("PlayerName", &BotParameters::PlayerName)
        .Field("PlayerScore", &BotParameters::PlayerScore);
  }
};

}  // namespace tp
