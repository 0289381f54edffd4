#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Result.h"

namespace tp {

class AssetDatabase;
class SceneObject;

// Where a value is being read from, for error messages and for references by path.
class LoadContext {
 public:
  LoadContext(AssetDatabase& assets, std::string file) : assets_(&assets), file_(std::move(file)) {}

  AssetDatabase& Assets() const { return *assets_; }
  const std::string& File() const { return file_; }
  // The root that reference paths are relative to (the prefab file's own root).
  SceneObject* RefRoot() const { return refRoot_; }
  void SetRefRoot(SceneObject* root) { refRoot_ = root; }

  // "Level_3/SeaAnimals/Shark: SharkMovement.speed"
  void SetWhere(std::string objectPath, std::string key) {
    objectPath_ = std::move(objectPath);
    key_ = std::move(key);
    pathAt_ = nullptr;
    lazyKey_ = false;
  }
  // The same for object `at` below `root` and "Type.field" ("Type" when `field` is empty),
  // put together only when a message needs them: a scene has thousands of fields and almost
  // never an error. The objects and texts must outlive the next SetWhere.
  void SetWhere(const SceneObject* root, const SceneObject* at, std::string_view type, std::string_view field) {
    pathRoot_ = root;
    pathAt_ = at;
    keyType_ = type;
    keyField_ = field;
    lazyKey_ = true;
  }
  void PushKey(const std::string& k) { keyStack_.push_back(k); }
  void PopKey() { keyStack_.pop_back(); }

  // file: object/path: key: what; what to do.
  Error Fail(const std::string& what) const;
  // Every error found is kept; loading goes on to report them all at once.
  void Report(const std::string& message) { errors_.push_back(message); }
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  AssetDatabase* assets_;
  std::string file_;
  SceneObject* refRoot_ = nullptr;
  std::string objectPath_;
  std::string key_;
  const SceneObject* pathRoot_ = nullptr;
  const SceneObject* pathAt_ = nullptr;
  std::string_view keyType_, keyField_;
  bool lazyKey_ = false;
  std::vector<std::string> keyStack_;
  std::vector<std::string> errors_;
};

// Path of `o` below `root`, for messages: "Level_3/SeaAnimals/Shark".
std::string ObjectPathBelow(const SceneObject* root, const SceneObject* o);

// Old object -> its copy, for cloning. References into the cloned subtree are remapped.
class RemapTable {
 public:
  void Add(const Object* from, Object* to) { map_[from] = to; }
  Object* Find(const Object* from) const {
    auto it = map_.find(from);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace tp
