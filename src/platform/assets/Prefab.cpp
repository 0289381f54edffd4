#include "platform/assets/Prefab.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/FieldCodec.h"
#include "platform/assets/LoadContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tp {
namespace {

using nlohmann::json;

constexpr int kMaxNesting = 16;
// Objects below one another, inline children and instances together. The shipped scene is
// a dozen deep; the limit keeps the builder's recursion (and every tree walk after it) small.
constexpr int kMaxObjectDepth = 128;

struct FieldJob {
  Component* component;
  const json* fields;
  SceneObject* refRoot;
  std::string file;
  const SceneObject* object;  // its path is made only for a message
  std::string typeName;
};

std::string PathBelow(const SceneObject* root, const SceneObject* o) { return ObjectPathBelow(root, o); }

class Builder {
 public:
  explicit Builder(AssetDatabase& db) : db_(db) {}

  std::vector<std::string> errors;
  std::vector<FieldJob> jobs;
  std::vector<std::shared_ptr<const json>> keepAlive;

  void Fail(const std::string& file, const SceneObject* root, const SceneObject* at, const std::string& what) {
    errors.push_back(file + ": " + PathBelow(root, at) + ": " + what);
  }

  SceneObject* BuildFile(std::string_view path, SceneObject* parent, int depth) {
    auto doc = db_.LoadPrefabJson(path);
    if (!doc) {
      errors.push_back(doc.ErrorMessage());
      return nullptr;
    }
    keepAlive.push_back(doc.Value());
    std::string file = db_.FileFor(path, ".json");
    const json& root = *doc.Value();
    std::string name = std::string(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    return BuildNode(root, parent, file, nullptr, name, depth);
  }

 private:
  // Applies name/active/layer/transform keys that a node or an override carries.
  void ApplyHeader(const json& node, SceneObject* o, const std::string& file, const SceneObject* root) {
    if (auto it = node.find("name"); it != node.end()) {
      if (it->is_string())
        o->SetName(it->get<std::string>());
      else
        Fail(file, root, o, "name: expected a string");
    }
    if (auto it = node.find("active"); it != node.end()) {
      if (it->is_boolean())
        o->SetActive(it->get<bool>());
      else
        Fail(file, root, o, "active: expected true or false");
    }
    if (auto it = node.find("layer"); it != node.end()) {
      if (it->is_string()) {
        if (auto l = Layers::NameToLayer(it->get<std::string>()))
          o->SetLayer(*l);
        else
          Fail(file, root, o, "layer: unknown layer \"" + it->get<std::string>() + "\"");
      } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
        o->SetLayer(it->get<int>());
      } else {
        Fail(file, root, o, "layer: expected a layer name");
      }
    }
    if (auto it = node.find("transform"); it != node.end()) ApplyTransform(*it, o, file, root);
  }

  void ApplyTransform(const json& t, SceneObject* o, const std::string& file, const SceneObject* root) {
    if (!t.is_object()) {
      Fail(file, root, o, "transform: expected an object with position / rotation / scale");
      return;
    }
    LoadContext ctx(db_, file);
    ctx.SetWhere(root, o, "transform", {});
    Transform& tr = o->GetTransform();
    for (auto it = t.begin(); it != t.end(); ++it) {
      ctx.PushKey("." + it.key());
      Status s;
      if (it.key() == "position") {
        Vec3 v;
        s = FieldCodec<Vec3>::Load(v, it.value(), ctx);
        if (s) tr.SetLocalPosition(v);
      } else if (it.key() == "rotation") {
        Quat q;
        s = FieldCodec<Quat>::Load(q, it.value(), ctx);
        if (s) tr.SetLocalRotation(q);
      } else if (it.key() == "scale") {
        Vec3 v;
        if (it.value().is_number()) {
          float f = it.value().get<float>();
          v = {f, f, f};
        } else {
          s = FieldCodec<Vec3>::Load(v, it.value(), ctx);
        }
        if (s) tr.SetLocalScale(v);
      } else {
        s = ctx.Fail("unknown key; use position, rotation or scale");
      }
      ctx.PopKey();
      if (!s) errors.push_back(s.ErrorMessage());
    }
  }

  SceneObject* BuildNode(const json& node, SceneObject* parent, const std::string& file, SceneObject* fileRoot,
                         const std::string& defaultName, int depth) {
    if (!node.is_object()) {
      errors.push_back(file + ": " + (fileRoot ? PathBelow(fileRoot, parent) : defaultName) +
                       ": a child must be an object");
      return nullptr;
    }
    if (node.contains("prefab")) return BuildInstance(node, parent, file, fileRoot, depth);

    static const char* kKeys[] = {"name", "active", "layer", "transform", "components", "children"};
    Engine& engine = Engine::Current();
    // A name that is not a string is reported by ApplyHeader; the object keeps the default.
    const auto named = node.find("name");
    std::string name = named != node.end() && named->is_string() ? named->get<std::string>() : defaultName;
    SceneObject* o = engine.CreateObject(name, parent);
    SceneObject* root = fileRoot ? fileRoot : o;
    for (auto it = node.begin(); it != node.end(); ++it) {
      bool known = false;
      for (auto* k : kKeys) known |= it.key() == k;
      if (!known) Fail(file, root, o, "unknown key \"" + it.key() + "\"; check the spelling");
    }
    ApplyHeader(node, o, file, root);

    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) {
        Fail(file, root, o, "components: expected a list");
      } else {
        for (const json& cj : *it) AddComponent(cj, o, file, root);
      }
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) {
        Fail(file, root, o, "children: expected a list");
      } else if (!it->empty() && objectDepth_ + 1 >= kMaxObjectDepth) {
        errors.push_back(file + ": " + o->Name() + ": children nest deeper than " + std::to_string(kMaxObjectDepth) +
                         " levels; the rest of this branch is left out");
      } else {
        ++objectDepth_;
        for (const json& ch : *it) BuildNode(ch, o, file, root, "Object", depth);
        --objectDepth_;
      }
    }
    return o;
  }

  void AddComponent(const json& cj, SceneObject* o, const std::string& file, SceneObject* root) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      Fail(file, root, o, "components: each entry needs \"type\"");
      return;
    }
    std::string typeName = cj["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->create) {
      Fail(file, root, o, "unknown component type \"" + typeName + "\"; check the name or register the type");
      return;
    }
    for (auto it = cj.begin(); it != cj.end(); ++it)
      if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
        Fail(file, root, o, typeName + ": unknown key \"" + it.key() + "\"; fields go under \"fields\"");
    Component* c = o->AddComponent(*type);
    if (auto it = cj.find("enabled"); it != cj.end() && it->is_boolean()) c->SetEnabled(it->get<bool>());
    if (auto it = cj.find("fields"); it != cj.end()) jobs.push_back({c, &*it, root, file, o, typeName});
  }

  SceneObject* BuildInstance(const json& node, SceneObject* parent, const std::string& file, SceneObject* fileRoot,
                             int depth) {
    std::string where = fileRoot ? PathBelow(fileRoot, parent) : "<root>";
    if (!node["prefab"].is_string()) {
      errors.push_back(file + ": " + where + ": prefab: expected a path string");
      return nullptr;
    }
    if (depth >= kMaxNesting) {
      errors.push_back(file + ": " + where + ": prefabs nest deeper than " + std::to_string(kMaxNesting) +
                       "; a prefab probably instances itself");
      return nullptr;
    }
    static const char* kKeys[] = {"prefab", "name", "active", "layer", "transform", "overrides"};
    for (auto it = node.begin(); it != node.end(); ++it) {
      bool known = false;
      for (auto* k : kKeys) known |= it.key() == k;
      if (!known) errors.push_back(file + ": " + where + ": unknown key \"" + it.key() + "\" on a prefab instance");
    }
    SceneObject* o = BuildFile(node["prefab"].get<std::string>(), parent, depth + 1);
    if (!o) return nullptr;
    SceneObject* root = fileRoot ? fileRoot : o;
    ApplyHeader(node, o, file, root);
    if (auto it = node.find("overrides"); it != node.end()) {
      if (!it->is_object()) {
        Fail(file, root, o, "overrides: expected an object of paths");
        return o;
      }
      for (auto ov = it->begin(); ov != it->end(); ++ov) ApplyOverride(ov.key(), ov.value(), o, file, root);
    }
    return o;
  }

  void ApplyOverride(const std::string& path, const json& ov, SceneObject* instance, const std::string& file,
                     SceneObject* root) {
    SceneObject* target = path.empty() ? instance : instance->Find(path);
    if (!target) {
      Fail(file, root, instance, "overrides: \"" + path + "\" names no object in the instanced prefab");
      return;
    }
    if (!ov.is_object()) {
      Fail(file, root, target, "overrides: expected an object");
      return;
    }
    for (auto it = ov.begin(); it != ov.end(); ++it) {
      const std::string& k = it.key();
      if (k != "name" && k != "active" && k != "layer" && k != "transform" && k != "components")
        Fail(file, root, target, "overrides: unknown key \"" + k + "\"");
    }
    ApplyHeader(ov, target, file, root);
    auto comps = ov.find("components");
    if (comps == ov.end()) return;
    if (!comps->is_object()) {
      Fail(file, root, target, "overrides.components: expected {\"Type\": {fields}}");
      return;
    }
    for (auto it = comps->begin(); it != comps->end(); ++it) {
      const TypeInfo* type = TypeRegistry::Find(it.key());
      Component* c = nullptr;
      if (type)
        for (auto& comp : target->Components())
          if (comp->Type() == type) c = comp.get();
      if (!c) {
        Fail(file, root, target, "overrides: no component \"" + it.key() + "\" on this object");
        continue;
      }
      jobs.push_back({c, &it.value(), root, file, target, it.key()});
    }
  }

  AssetDatabase& db_;
  int objectDepth_ = 0;  // of the object whose children are being built
};

void RunFieldJobs(Builder& b, AssetDatabase& db) {
  for (const FieldJob& job : b.jobs) {
    if (!job.fields->is_object()) {
      b.errors.push_back(job.file + ": " + PathBelow(job.refRoot, job.object) + ": " + job.typeName +
                         ": fields: expected an object");
      continue;
    }
    const TypeInfo* type = job.component->Type();
    LoadContext ctx(db, job.file);
    ctx.SetRefRoot(job.refRoot);
    for (auto it = job.fields->begin(); it != job.fields->end(); ++it) {
      ctx.SetWhere(job.refRoot, job.object, job.typeName, it.key());
      const FieldInfo* f = type ? type->FindField(it.key()) : nullptr;
      if (!f) {
        b.errors.push_back(ctx.Fail("unknown field; check the spelling against the component").message);
        continue;
      }
      Status s = f->load(*job.component, it.value(), ctx);
      if (!s) b.errors.push_back(s.ErrorMessage());
    }
  }
}

SceneObject* CloneNode(const SceneObject& src, SceneObject* parent, RemapTable& table,
                       std::vector<std::pair<const Component*, Component*>>& pairs) {
  Engine& engine = Engine::Current();
  SceneObject* o = engine.CreateObject(src.Name(), parent);
  o->SetLayer(src.Layer());
  o->SetActive(src.ActiveSelf());
  const Transform& st = src.GetTransform();
  Transform& dt = o->GetTransform();
  dt.SetLocalPosition(st.LocalPosition());
  dt.SetLocalRotation(st.LocalRotation());
  dt.SetLocalScale(st.LocalScale());
  table.Add(&src, o);
  table.Add(&st, &dt);
  for (auto& c : src.Components()) {
    const TypeInfo* type = c->Type();
    if (!type || !type->create) {
      Log::Error("Clone: \"" + src.Path() + "\" has a component without a type table; it was not copied");
      continue;
    }
    Component* copy = o->AddComponent(*type);
    copy->SetEnabled(c->Enabled());
    table.Add(c.get(), copy);
    pairs.emplace_back(c.get(), copy);
  }
  for (auto& ch : src.Children()) CloneNode(*ch, o, table, pairs);
  return o;
}

}  // namespace

Result<SceneObject*> Prefabs::BuildAsleep(std::string_view path) {
  Engine& engine = Engine::Current();
  AssetDatabase& db = engine.Assets();
  Builder b(db);
  SceneObject* root = b.BuildFile(path, &engine.Staging(), 0);
  if (root) RunFieldJobs(b, db);
  if (!b.errors.empty()) {
    if (root) engine.Destroy(root);
    std::string all;
    for (auto& e : b.errors) all += (all.empty() ? "" : "\n") + e;
    return Error{all};
  }
  return root;
}

Result<SceneObject*> Prefabs::Instantiate(std::string_view path, SceneObject* parent) {
  auto built = BuildAsleep(path);
  if (!built) return built;
  Engine& engine = Engine::Current();
  built.Value()->SetParent(parent ? parent : &engine.Root(), false);
  return built;
}

std::vector<std::string> Prefabs::Validate(std::string_view path) {
  Engine& engine = Engine::Current();
  AssetDatabase& db = engine.Assets();
  Builder b(db);
  SceneObject* root = b.BuildFile(path, &engine.Staging(), 0);
  if (root) {
    RunFieldJobs(b, db);
    engine.Destroy(root);
  }
  return b.errors;
}

SceneObject* Prefabs::Clone(const SceneObject& original, SceneObject* parent) {
  Engine& engine = Engine::Current();
  RemapTable table;
  std::vector<std::pair<const Component*, Component*>> pairs;
  SceneObject* copy = CloneNode(original, &engine.Staging(), table, pairs);
  for (auto& [src, dst] : pairs)
    for (auto& f : src->Type()->fields) f.copy(*dst, *src, table);
  copy->SetParent(parent ? parent : &engine.Root(), false);
  return copy;
}

}  // namespace tp
