#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/MethodArg.h"
#include "platform/core/Result.h"

namespace tp {

class Component;
class SceneObject;
class LoadContext;
class RemapTable;

// One settable field of a component type: the same entry loads it from a prefab,
// copies it on clone (remapping references into the clone) and validates it.
struct FieldInfo {
  std::string name;
  std::function<Status(Component&, const nlohmann::json&, LoadContext&)> load;
  std::function<void(Component&, const Component&, const RemapTable&)> copy;
};

// One method callable by name, with its argument kind.
struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;  // empty: not creatable from files
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
};

// Every component type with a table, by name and by C++ type.
class TypeRegistry {
 public:
  static TypeInfo& Add(TypeInfo info);
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  static std::vector<const TypeInfo*> All();
};

}  // namespace tp
