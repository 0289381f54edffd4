#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/AnimationClip.h"

namespace tp {

// Maps the values of one integer parameter to clips. "Animations/Player" reads
// assets/Animations/Player.json:
//   {"parameter": "AnimationIndex", "default": 0,
//    "states": [{"value": 0, "name": "Idle", "clip": "Player_Idle"},  // a clip asset beside this file,
//               {"value": 1, "clip": "Animations/Swim"},              // or a full asset path,
//               {"value": 6, "clip": {"length": 1, "events": [...]}}]}  // or an inline clip
// A value with no state keeps the animator in the state it is in.
struct AnimatorController : Asset {
  struct State {
    int value = 0;
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
  };

  std::string parameter = "AnimationIndex";
  int defaultValue = 0;
  std::vector<State> states;

  const State* Find(int value) const;

  // `folder` is where bare clip names are looked up ("Animations"); `where` names the file.
  static Result<std::shared_ptr<AnimatorController>> FromJson(AssetDatabase& db, const nlohmann::json& j,
                                                              const std::string& folder, const std::string& where);
};

template <>
struct FieldCodec<std::shared_ptr<AnimatorController>> : RenderAssetCodec<AnimatorController> {};

}  // namespace tp
