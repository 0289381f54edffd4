#include "platform/render/AnimatorController.h"

#include <cmath>

namespace tp {

const AnimatorController::State* AnimatorController::Find(int value) const {
  for (auto& s : states)
    if (s.value == value) return &s;
  return nullptr;
}

Result<std::shared_ptr<AnimatorController>> AnimatorController::FromJson(AssetDatabase& db, const nlohmann::json& j,
                                                                         const std::string& folder,
                                                                         const std::string& where) {
  if (!j.is_object()) return Error{where + ": a controller is a JSON object"};
  auto c = std::make_shared<AnimatorController>();
  if (auto it = j.find("parameter"); it != j.end()) {
    if (!it->is_string() || it->get<std::string>().empty()) return Error{where + ": parameter: expected a name"};
    c->parameter = it->get<std::string>();
  }
  if (auto it = j.find("default"); it != j.end()) {
    if (!it->is_number_integer()) return Error{where + ": default: expected a whole number"};
    c->defaultValue = it->get<int>();
  }
  auto states = j.find("states");
  if (states == j.end() || !states->is_array()) return Error{where + ": states: expected a list of states"};
  for (size_t i = 0; i < states->size(); ++i) {
    const auto& s = (*states)[i];
    std::string at = where + ": states[" + std::to_string(i) + "]";
    if (!s.is_object()) return Error{at + ": expected an object"};
    State st;
    auto value = s.find("value");
    if (value == s.end() || !value->is_number_integer()) return Error{at + ".value: expected a whole number"};
    st.value = value->get<int>();
    if (c->Find(st.value)) return Error{at + ".value: " + std::to_string(st.value) + " is used by an earlier state"};
    if (auto n = s.find("name"); n != s.end()) {
      if (!n->is_string()) return Error{at + ".name: expected a string"};
      st.name = n->get<std::string>();
    }
    if (auto sp = s.find("speed"); sp != s.end()) {
      if (!sp->is_number() || !std::isfinite(sp->get<float>()) || sp->get<float>() < 0)
        return Error{at + ".speed: expected 0 or more"};
      st.speed = sp->get<float>();
    }
    auto clip = s.find("clip");
    if (clip == s.end()) return Error{at + ".clip: every state needs a clip"};
    if (clip->is_object()) {
      auto r = AnimationClip::FromJson(*clip, at + ".clip");
      if (!r) return Error{r.ErrorMessage()};
      st.clip = r.Value();
    } else if (clip->is_string()) {
      std::string path = clip->get<std::string>();
      if (path.find('/') == std::string::npos && !folder.empty()) path = folder + "/" + path;
      auto r = db.Get<AnimationClip>(path);
      if (!r) return Error{at + ".clip: " + r.ErrorMessage()};
      st.clip = r.Value();
    } else {
      return Error{at + ".clip: expected a clip path or an inline clip object"};
    }
    if (st.name.empty()) st.name = st.clip->path.empty() ? std::to_string(st.value) : st.clip->path;
    c->states.push_back(std::move(st));
  }
  return c;
}

}  // namespace tp
