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

// Where a field or method lies, kept as bytes: a pointer to a member of Component (or, for a
// property, its accessors), read back by the one function that knows its type. Every field
// of one C++ type then shares that function instead of bringing its own.
struct MemberBytes {
  alignas(void*) unsigned char bytes[4 * sizeof(void*)] = {};
};

// A function shared by a kind of field or method plus where this one lies; called as
// load(component, json, ctx), copy(dst, src, table) or call(component, arg).
template <class Sig>
class MemberFn;
template <class R, class... A>
class MemberFn<R(A...)> {
 public:
  using Fn = R (*)(const MemberBytes&, A...);
  MemberFn() = default;
  MemberFn(Fn fn, const MemberBytes& where) : fn_(fn), where_(where) {}
  R operator()(A... a) const { return fn_(where_, static_cast<A>(a)...); }
  explicit operator bool() const { return fn_ != nullptr; }

 private:
  Fn fn_ = nullptr;
  MemberBytes where_;
};

// One settable field of a component type: the same entry loads it from a prefab,
// copies it on clone (remapping references into the clone) and validates it.
struct FieldInfo {
  std::string name;
  MemberFn<Status(Component&, const nlohmann::json&, LoadContext&)> load;
  MemberFn<void(Component&, const Component&, const RemapTable&)> copy;
};

// One method callable by name, with its argument kind.
struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  MemberFn<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;  // empty: not creatable from files
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  // Out of line: a registration is then a call per entry, not the entry's construction.
  void AddField(std::string_view n, decltype(FieldInfo::load)::Fn load, decltype(FieldInfo::copy)::Fn copy,
                const MemberBytes& where);
  void AddMethod(std::string_view n, ArgKind arg, decltype(MethodInfo::call)::Fn call, const MemberBytes& where);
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
