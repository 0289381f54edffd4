#pragma once
#include <cstring>
#include <string>
#include <string_view>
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

template <class P>
MemberBytes ToBytes(const P& p) {
  static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= sizeof(MemberBytes::bytes));
  MemberBytes b;
  std::memcpy(b.bytes, &p, sizeof p);
  return b;
}
template <class P>
P FromBytes(const MemberBytes& b) {
  P p;
  std::memcpy(&p, b.bytes, sizeof p);
  return p;
}

// One load and one copy per field type, reaching the field through a pointer to a member of
// Component (the component's own type was cast away at registration).
template <class F>
Status LoadMember(const MemberBytes& where, Component& c, const nlohmann::json& j, LoadContext& ctx) {
  return FieldCodec<F>::Load(c.*FromBytes<F Component::*>(where), j, ctx);
}
template <class F>
void CopyMember(const MemberBytes& where, Component& dst, const Component& src, const RemapTable& r) {
  const auto member = FromBytes<F Component::*>(where);
  F& d = dst.*member;
  d = src.*member;
  FieldCodec<F>::Remap(d, r);
}

template <class T, class F>
struct Accessors {
  F (T::*get)() const;
  void (T::*set)(F);
};
template <class T, class F>
Status LoadProperty(const MemberBytes& where, Component& c, const nlohmann::json& j, LoadContext& ctx) {
  const auto a = FromBytes<Accessors<T, F>>(where);
  std::remove_cvref_t<F> v{};
  Status s = FieldCodec<std::remove_cvref_t<F>>::Load(v, j, ctx);
  if (s) (static_cast<T&>(c).*a.set)(v);
  return s;
}
template <class T, class F>
void CopyProperty(const MemberBytes& where, Component& dst, const Component& src, const RemapTable& r) {
  const auto a = FromBytes<Accessors<T, F>>(where);
  std::remove_cvref_t<F> v = (static_cast<const T&>(src).*a.get)();
  FieldCodec<std::remove_cvref_t<F>>::Remap(v, r);
  (static_cast<T&>(dst).*a.set)(v);
}

// Methods are called as members of their own type, one caller per component and argument
// type: a call through a pointer to a member of Component is refused by the sanitizer's
// type checks when the Component part does not start the object.
template <class T>
void CallMethod(const MemberBytes& where, Component& c, const MethodArg&) {
  (static_cast<T&>(c).*FromBytes<void (T::*)()>(where))();
}
template <class T, class A>
void CallMethodWith(const MemberBytes& where, Component& c, const MethodArg& a) {
  (static_cast<T&>(c).*FromBytes<void (T::*)(A)>(where))(ArgTraits<A>::From(a));
}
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

  // Fields are reached as members of Component, so that each field type shares one function:
  // they must be declared in T or in a base that derives from Component.
  template <class F>
  TypeBuilder& Field(std::string_view name, F T::*member) {
    info_.AddField(name, &detail::LoadMember<F>, &detail::CopyMember<F>,
                   detail::ToBytes(static_cast<F Component::*>(member)));
    return *this;
  }

  // A field read and written through accessors (for values kept in another form).
  template <class F>
  TypeBuilder& Property(std::string_view name, F (T::*getter)() const, void (T::*setter)(F)) {
    info_.AddField(name, &detail::LoadProperty<T, F>, &detail::CopyProperty<T, F>,
                   detail::ToBytes(detail::Accessors<T, F>{getter, setter}));
    return *this;
  }

  TypeBuilder& Method(std::string_view name, void (T::*fn)()) {
    info_.AddMethod(name, ArgKind::None, &detail::CallMethod<T>, detail::ToBytes(fn));
    return *this;
  }
  template <class A>
  TypeBuilder& Method(std::string_view name, void (T::*fn)(A)) {
    info_.AddMethod(name, detail::ArgTraits<A>::kind, &detail::CallMethodWith<T, A>, detail::ToBytes(fn));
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
