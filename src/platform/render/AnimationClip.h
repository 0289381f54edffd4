#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/MathTypes.h"
#include "platform/core/MethodArg.h"
#include "platform/render/Texture.h"

namespace tp {

class SceneObject;

// A keyframed animation of an object's children. "Animations/Idle" reads
// assets/Animations/Idle.json:
//   {"length": 1.0, "loop": true,
//    "tracks": [{"path": "Body/Arm",                      // below the animated object; "" is itself
//                "position": [[0, x, y, z], [0.5, x, y, z]],  // [time, local position]
//                "rotation": [[0, ex, ey, ez]],            // [time, local Euler degrees]
//                "scale": [[0, x, y, z]]}],
//    "events": [{"time": 0.9, "function": "JumpCompleted", "int": 2}]}   // or "string" / "float"
// Times are seconds of clip time; values between keys are interpolated (rotations by slerp);
// a channel with no keys is left alone. "length" defaults to the last key or event time.
struct AnimationClip : Asset {
  struct Key {
    float time = 0;
    Vec3 value{0, 0, 0};
  };
  struct Track {
    std::string path;
    std::vector<Key> position, rotation, scale;
  };
  struct Event {
    float time = 0;
    std::string function;
    MethodArg arg;
  };

  float length = 0;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<Event> events;  // sorted by time

  // `where` names the file (or inline place) in error messages.
  static Result<std::shared_ptr<AnimationClip>> FromJson(const nlohmann::json& j, const std::string& where);

  // Writes the pose at clip time `time` into the children of `root`; missing paths are skipped.
  void Apply(SceneObject& root, float time) const;
  static Vec3 SampleLinear(const std::vector<Key>& keys, float time);
  static Quat SampleRotation(const std::vector<Key>& keys, float time);
};

template <>
struct FieldCodec<std::shared_ptr<AnimationClip>> : RenderAssetCodec<AnimationClip> {};

}  // namespace tp
