#include "platform/core/Reflection.h"

#include <deque>
#include <map>

namespace tp {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::String:
      return "a string";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::Object:
      return "an object";
  }
  return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

void TypeInfo::AddField(std::string_view n, decltype(FieldInfo::load)::Fn load, decltype(FieldInfo::copy)::Fn copy,
                        const MemberBytes& where) {
  fields.push_back({std::string(n), {load, where}, {copy, where}});
}

void TypeInfo::AddMethod(std::string_view n, ArgKind arg, decltype(MethodInfo::call)::Fn call,
                         const MemberBytes& where) {
  methods.push_back({std::string(n), arg, {call, where}});
}

namespace {
struct Registry {
  std::deque<TypeInfo> types;  // stable addresses
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::map<std::type_index, TypeInfo*> byType;
};
Registry& TheRegistry() {
  static Registry r;
  return r;
}
}  // namespace

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  Registry& r = TheRegistry();
  if (auto it = r.byType.find(info.type); it != r.byType.end()) {
    *it->second = std::move(info);  // re-registering replaces: registration is idempotent
    return *it->second;
  }
  r.types.push_back(std::move(info));
  TypeInfo* t = &r.types.back();
  r.byName[t->name] = t;
  r.byType[t->type] = t;
  return *t;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  Registry& r = TheRegistry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& t : TheRegistry().types) out.push_back(&t);
  return out;
}

}  // namespace tp
