/*
 * Turns JSON into a checked AnimationClip and samples it onto a tree of scene objects. FromJson
 * reads tracks, then events, then the length, and stops at the first problem with an error naming
 * its place. The time order that ReadKeys enforces is what lets Locate search by halves, and both
 * samplers rely on Locate for the key pair and blend. Apply uses the given time as it is: it
 * neither wraps it for loop nor limits it to length, and it does not fire events.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace tp {
namespace {

using nlohmann::json;

bool ReadKeys(const json& j, std::vector<AnimationClip::Key>& out, std::string& error) {
  if (!j.is_array()) {
    error = "expected a list of [time, x, y, z] keys";
    return false;
  }
  for (const json& k : j) {
    if (!k.is_array() || k.size() != 4) {
      error = "each key is [time, x, y, z]";
      return false;
    }
    float v[4];
    for (size_t i = 0; i < 4; ++i) {
      if (!k[i].is_number()) {
        error = "each key is [time, x, y, z] of numbers";
        return false;
      }
      v[i] = k[i].get<float>();
      if (!std::isfinite(v[i])) {
        error = "key values must be finite";
        return false;
      }
    }
    // Equal times are accepted and make a value jump: keys at 0.5 and 0.5 leave nothing to blend
    // between them.
    if (v[0] < 0 || (!out.empty() && v[0] < out.back().time)) {
      error = "key times must start at 0 or later and never go back";
      return false;
    }
    // Keys read before a bad one stay in `out`; FromJson then returns an error and drops the whole
    // clip.
    out.push_back({v[0], {v[1], v[2], v[3]}});
  }
  return true;
}

}  // namespace

Result<std::shared_ptr<AnimationClip>> AnimationClip::FromJson(const json& j, const std::string& where) {
  if (!j.is_object()) return Error{where + ": a clip is a JSON object"};
  auto clip = std::make_shared<AnimationClip>();
  float last = 0;
  if (auto it = j.find("loop"); it != j.end()) {
    if (!it->is_boolean()) return Error{where + ": loop: expected true or false"};
    clip->loop = it->get<bool>();
  }
  if (auto it = j.find("tracks"); it != j.end()) {
    if (!it->is_array()) return Error{where + ": tracks: expected a list"};
    for (size_t i = 0; i < it->size(); ++i) {
      const json& t = (*it)[i];
      std::string at = where + ": tracks[" + std::to_string(i) + "]";
      if (!t.is_object()) return Error{at + ": expected an object"};
      Track track;
      if (auto p = t.find("path"); p != t.end()) {
        if (!p->is_string()) return Error{at + ".path: expected a string"};
        track.path = p->get<std::string>();
      }
      std::string error;
      for (auto [name, keys] : {std::pair{"position", &track.position}, std::pair{"rotation", &track.rotation},
                                std::pair{"scale", &track.scale}}) {
        // A channel that is absent stays empty, which Apply takes as leave alone.
        if (auto k = t.find(name); k != t.end() && !ReadKeys(*k, *keys, error))
          return Error{at + "." + name + ": " + error};
        // Times never go back within a channel, so its last key is its latest.
        if (!keys->empty()) last = std::max(last, keys->back().time);
      }
      // Unknown names are refused, so a misspelt channel gives an error instead of silently not
      // moving.
      for (auto k = t.begin(); k != t.end(); ++k)
        if (k.key() != "path" && k.key() != "position" && k.key() != "rotation" && k.key() != "scale")
          return Error{at + "." + k.key() + ": unknown key; use path, position, rotation or scale"};
      clip->tracks.push_back(std::move(track));
    }
  }
  if (auto it = j.find("events"); it != j.end()) {
    if (!it->is_array()) return Error{where + ": events: expected a list"};
    for (size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      std::string at = where + ": events[" + std::to_string(i) + "]";
      if (!e.is_object()) return Error{at + ": expected an object"};
      Event ev;
      auto time = e.find("time");
      if (time == e.end() || !time->is_number() || !std::isfinite(time->get<float>()) || time->get<float>() < 0)
        return Error{at + ".time: expected a clip time of 0 or more seconds"};
      ev.time = time->get<float>();
      auto fn = e.find("function");
      if (fn == e.end() || !fn->is_string() || fn->get<std::string>().empty())
        return Error{at + ".function: expected the name of the method to call"};
      ev.function = fn->get<std::string>();
      // Counts the argument forms given, since each one found overwrites ev.arg; with none, the
      // default argument stays.
      int args = 0;
      if (auto a = e.find("int"); a != e.end()) {
        if (!a->is_number_integer()) return Error{at + ".int: expected a whole number"};
        ev.arg = a->get<int>();
        ++args;
      }
      if (auto a = e.find("float"); a != e.end()) {
        if (!a->is_number()) return Error{at + ".float: expected a number"};
        ev.arg = a->get<float>();
        ++args;
      }
      if (auto a = e.find("string"); a != e.end()) {
        if (!a->is_string()) return Error{at + ".string: expected a string"};
        ev.arg = a->get<std::string>();
        ++args;
      }
      if (args > 1) return Error{at + ": give at most one of int, float and string"};
      last = std::max(last, ev.time);
      clip->events.push_back(std::move(ev));
    }
    // The stable sort keeps events with the same time in their file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
  }
  // The latest key or event time stands unless the file gives a length: keys ending at 0.5 and an
  // event at 0.9 make 0.9.
  clip->length = last;
  if (auto it = j.find("length"); it != j.end()) {
    if (!it->is_number() || !std::isfinite(it->get<float>()) || it->get<float>() < 0)
      return Error{where + ": length: expected 0 or more seconds"};
    clip->length = it->get<float>();
  }
  // This has to wait until the length is final. Only events are checked against it, not keys.
  for (auto& e : clip->events)
    if (e.time > clip->length) return Error{where + ": event \"" + e.function + "\" lies after the clip's length"};
  return clip;
}

namespace {
// Index of the last key at or before `time`, and the blend towards the next one.
std::pair<size_t, float> Locate(const std::vector<AnimationClip::Key>& keys, float time) {
  // `keys` must not be empty. Times outside the keys hold the first or last value, with a blend of
  // 0.
  if (time <= keys.front().time) return {0, 0};
  if (time >= keys.back().time) return {keys.size() - 1, 0};
  // Finds the first key later than `time` and steps back one. With keys at 0, 0.5 and 1, time 0.75
  // finds index 2, so i = 1 and the blend is 0.25 / 0.5 = 0.5. The checks above ensure that both
  // neighbours exist.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationClip::Key& k) { return t < k.time; });
  size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0 ? (time - keys[i].time) / span : 0};
}
}  // namespace

Vec3 AnimationClip::SampleLinear(const std::vector<Key>& keys, float time) {
  auto [i, f] = Locate(keys, time);
  // A blend of 0 may come with the last index, where keys[i + 1] would be out of range.
  if (f == 0) return keys[i].value;
  return glm::mix(keys[i].value, keys[i + 1].value, f);
}

Quat AnimationClip::SampleRotation(const std::vector<Key>& keys, float time) {
  auto [i, f] = Locate(keys, time);
  if (f == 0) return math::Euler(keys[i].value);
  // Both keys become quaternions before blending, so the rotation is interpolated and not the
  // separate Euler angles.
  return math::Slerp(math::Euler(keys[i].value), math::Euler(keys[i + 1].value), f);
}

void AnimationClip::Apply(SceneObject& root, float time) const {
  for (const Track& t : tracks) {
    // Paths are looked up on each call, so changes in the tree are picked up. If two tracks set
    // the same channel of one object, the later track wins.
    SceneObject* target = t.path.empty() ? &root : root.Find(t.path);
    if (!target) continue;
    Transform& tr = target->GetTransform();
    if (!t.position.empty()) tr.SetLocalPosition(SampleLinear(t.position, time));
    if (!t.rotation.empty()) tr.SetLocalRotation(SampleRotation(t.rotation, time));
    if (!t.scale.empty()) tr.SetLocalScale(SampleLinear(t.scale, time));
  }
}

}  // namespace tp
