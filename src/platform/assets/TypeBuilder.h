#pragma once
#include <string>
#include <type_traits>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Reflection.h"

namespace tp {

namespace detail {
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int From(const MethodArg& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float From(const MethodArg& a) { return std::get<float>(a); }
};
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool From(const MethodArg& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static const std::string& From(const MethodArg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<const std::string&> : ArgTraits<std::string> {};
template <class T>
struct ArgTraits<T*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static T* From(const MethodArg& a) { return dynamic_cast<T*>(std::get<Object*>(a)); }
};
}  // namespace detail

// Declares one component type's table: its name, its fields (for loading, cloning and
// validation) and its methods callable by name (delayed calls, buttons, animation events).
//
//   TypeBuilder<GamePlay>("GamePlay")
//       .Field("LevelParent", &GamePlay::LevelParent)
//       .Method("LevelComplete", &GamePlay::LevelComplete)
//       .Register();
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string name) {
    info_.name = std::move(name);
    info_.type = std::type_index(typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info_.create = [] { return std::unique_ptr<Component>(new T()); };
  }

  template <class F>
  TypeBuilder& Field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      return FieldCodec<F>::Load(static_cast<T&>(c).*member, j, ctx);
    };
    f.copy = [member](Component& dst, const Component& src, const RemapTable& r) {
      auto& d = static_cast<T&>(dst).*member;
      d = static_cast<const T&>(src).*member;
      FieldCodec<F>::Remap(d, r);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field read and written through accessors (for values kept in another form).
  template <class F>
  TypeBuilder& Property(std::string name, F (T::*getter)() const, void (T::*setter)(F)) {
    FieldInfo f;
    f.name = std::move(name);
    f.load = [setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      std::remove_cvref_t<F> v{};
      Status s = FieldCodec<std::remove_cvref_t<F>>::Load(v, j, ctx);
      if (s) (static_cast<T&>(c).*setter)(v);
      return s;
    };
    f.copy = [getter, setter](Component& dst, const Component& src, const RemapTable& r) {
      std::remove_cvref_t<F> v = (static_cast<const T&>(src).*getter)();
      FieldCodec<std::remove_cvref_t<F>>::Remap(v, r);
      (static_cast<T&>(dst).*setter)(v);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    info_.methods.push_back(
        {std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
    using Tr = detail::ArgTraits<A>;
    info_.methods.push_back(
        {std::move(name), Tr::kind, [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(Tr::From(a)); }});
    return *this;
  }

  // Takes over a base class's fields and methods.
  template <class Base>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    const TypeInfo* base = TypeRegistry::Find(std::type_index(typeid(Base)));
    if (base) {
      info_.fields.insert(info_.fields.end(), base->fields.begin(), base->fields.end());
      info_.methods.insert(info_.methods.end(), base->methods.begin(), base->methods.end());
    }
    return *this;
  }

  const TypeInfo& Register() { return TypeRegistry::Add(std::move(info_)); }

 private:
  TypeInfo info_;
};

}  // namespace tp
