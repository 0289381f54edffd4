#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace tp {

class SceneObject;

// Prefab files: a tree of objects (name, active, layer, transform, components with field
// values, children); a child may instance another prefab ("prefab": "Prefabs/Shark") with
// overrides. Every content error names the file and the path inside it.
class Prefabs {
 public:
  // Builds the prefab under `parent` (the scene root when null). The whole tree, with
  // every field and reference set, exists before any Awake runs.
  static Result<SceneObject*> Instantiate(std::string_view path, SceneObject* parent = nullptr);
  // Builds the prefab as Instantiate does but leaves it asleep under the engine's staging
  // object; moving it out (SetParent) wakes it. For a caller with something to wait for
  // between the two (the browser's saved data).
  static Result<SceneObject*> BuildAsleep(std::string_view path);
  // Loads the prefab without waking it and returns every error found (none: valid).
  static std::vector<std::string> Validate(std::string_view path);
  // Copies a live object: components' field values, with references that point inside
  // the copied subtree remapped into the copy.
  static SceneObject* Clone(const SceneObject& original, SceneObject* parent = nullptr);
};

}  // namespace tp
