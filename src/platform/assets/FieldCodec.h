/*
 * Turns a prefab's JSON values into typed C++ fields and, when an object is cloned, redirects the
 * references among them. The compiler picks a FieldCodec specialisation from the field's type;
 * lists and records hand their contents on to the codecs of the element types, so nested data
 * needs no extra code. Load checks the JSON kind and reports trouble through LoadContext, which
 * also supplies the key path, the reference root and the asset database. Remap does real work only
 * for handles: lists and records pass it on, and the other codecs leave the value alone.
 */
#pragma once
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/SceneObject.h"

namespace tp {

// How one C++ field type is read from a prefab and remapped on clone.
// Specialise for new kinds; records use T::ReflectRecord (see RecordBuilder).
template <class T, class = void>
struct FieldCodec;

namespace detail {
inline const char* JsonKind(const nlohmann::json& j) { return j.type_name(); }
Status ReadFloats(const nlohmann::json& j, LoadContext& ctx, float* out, size_t n, size_t minN);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static Status Load(bool& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail(std::string("expected true or false, found ") + detail::JsonKind(j));
    out = j.get<bool>();
    return {};
  }
  static void Remap(bool&, const RemapTable&) {}
};

// bool counts as an integral type in C++, so it is excluded here to keep 0 and 1 from being read
// as true or false.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Status Load(T& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Fail(std::string("expected a whole number, found ") + detail::JsonKind(j));
    auto v = j.get<long long>();
    // The value is compared while still a long long, because the cast below would silently wrap:
    // 300 for an 8-bit unsigned field would become 44.
    if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
        v > static_cast<long long>(std::numeric_limits<T>::max()))
      return ctx.Fail("number out of range");
    out = static_cast<T>(v);
    return {};
  }
  static void Remap(T&, const RemapTable&) {}
};

// Enums are stored as their integer value. It is not compared with the enumerators, so renumbering
// an enum changes what existing prefabs mean.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Status Load(T& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Fail(std::string("expected a whole number, found ") + detail::JsonKind(j));
    out = static_cast<T>(j.get<int>());
    return {};
  }
  static void Remap(T&, const RemapTable&) {}
};

template <>
struct FieldCodec<float> {
  static Status Load(float& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Fail(std::string("expected a number, found ") + detail::JsonKind(j));
    out = j.get<float>();
    // A valid JSON number can still be too large for a float: 1e300 fits a double but turns
    // infinite here.
    if (!std::isfinite(out)) return ctx.Fail("number is not finite");
    return {};
  }
  static void Remap(float&, const RemapTable&) {}
};

template <>
struct FieldCodec<std::string> {
  static Status Load(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Fail(std::string("expected a string, found ") + detail::JsonKind(j));
    out = j.get<std::string>();
    return {};
  }
  static void Remap(std::string&, const RemapTable&) {}
};

// The vector codecs pass the address of x and let ReadFloats write on from there, so the
// components must be consecutive floats in x, y, z, w order.
template <>
struct FieldCodec<Vec2> {
  static Status Load(Vec2& out, const nlohmann::json& j, LoadContext& ctx) {
    return detail::ReadFloats(j, ctx, &out.x, 2, 2);
  }
  static void Remap(Vec2&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec3> {
  static Status Load(Vec3& out, const nlohmann::json& j, LoadContext& ctx) {
    return detail::ReadFloats(j, ctx, &out.x, 3, 3);
  }
  static void Remap(Vec3&, const RemapTable&) {}
};
template <>
struct FieldCodec<Vec4> {
  static Status Load(Vec4& out, const nlohmann::json& j, LoadContext& ctx) {
    return detail::ReadFloats(j, ctx, &out.x, 4, 4);
  }
  static void Remap(Vec4&, const RemapTable&) {}
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
  static Status Load(Quat& out, const nlohmann::json& j, LoadContext& ctx) {
    // The angles go to a temporary, so a failed read leaves the old rotation in place.
    Vec3 e;
    auto s = detail::ReadFloats(j, ctx, &e.x, 3, 3);
    if (s) out = math::Euler(e);
    return s;
  }
  static void Remap(Quat&, const RemapTable&) {}
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static Status Load(Color& out, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(Color&, const RemapTable&) {}
};

// Loads every element into a temporary list and moves it over at the end, so one bad element
// leaves the old list untouched. A successful load replaces the list and never appends.
template <class T>
struct FieldCodec<std::vector<T>> {
  static Status Load(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Fail(std::string("expected a list, found ") + detail::JsonKind(j));
    std::vector<T> tmp(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      // The index is on the key path while the element loads, so a failure inside can be placed,
      // as in "[2]". It is popped before the result is tested, which keeps pushes and pops paired
      // on the error path too.
      ctx.PushKey("[" + std::to_string(i) + "]");
      Status s = FieldCodec<T>::Load(tmp[i], j[i], ctx);
      ctx.PopKey();
      if (!s) return s;
    }
    out = std::move(tmp);
    return {};
  }
  static void Remap(std::vector<T>& v, const RemapTable& r) {
    for (auto& e : v) FieldCodec<T>::Remap(e, r);
  }
};

// References: {"ref": "Child/Grandchild"} relative to the prefab file's root ("" is the
// root itself), or null. A component reference finds that type on the named object.
template <class T>
struct FieldCodec<Handle<T>> {
  // Resolves the path at once, so the named object and its component must already exist under
  // RefRoot when this runs. Without a root every non-null reference fails, and a failure leaves
  // `out` as it was.
  static Status Load(Handle<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.Reset();
      return {};
    }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
      return ctx.Fail("expected a reference {\"ref\": \"path/inside/prefab\"} or null");
    std::string path = j["ref"].get<std::string>();
    SceneObject* root = ctx.RefRoot();
    SceneObject* target = root ? (path.empty() || path == "." ? root : root->Find(path)) : nullptr;
    if (!target) return ctx.Fail("reference \"" + path + "\" names no object in this prefab; fix the path");
    if constexpr (std::is_same_v<T, SceneObject>) {
      out = Handle<T>(target);
    } else if constexpr (std::is_same_v<T, Transform>) {
      // The transform is reached through its own accessor, so a Transform handle skips the
      // component lookup and its error.
      out = Handle<T>(&target->GetTransform());
    } else {
      T* c = target->GetComponent<T>();
      if (!c) return ctx.Fail("reference \"" + path + "\" has no component of the needed type; add it or fix the path");
      out = Handle<T>(c);
    }
    return {};
  }
  // A target found in the table is replaced by its counterpart. One that is not found, such as an
  // object outside the cloned tree, stays as it is, so original and clone then refer to the same
  // object. Empty handles are skipped.
  static void Remap(Handle<T>& h, const RemapTable& r) {
    if (T* old = h.Get())
      if (Object* mapped = r.Find(old)) h = Handle<T>(dynamic_cast<T*>(mapped));
  }
};

// Assets by path: "Sounds/ButtonPress". A function too, so specialised asset codecs can use it.
template <class T>
Status LoadAssetField(std::shared_ptr<T>& out, const nlohmann::json& j, LoadContext& ctx) {
  // null clears the field on purpose, while a path that fails to load is an error and keeps the
  // previous asset.
  if (j.is_null()) {
    out.reset();
    return {};
  }
  if (!j.is_string()) return ctx.Fail("expected an asset path string or null");
  auto r = ctx.Assets().template Get<T>(j.get<std::string>());
  if (!r) return ctx.Fail(r.ErrorMessage());
  out = r.Value();
  return {};
}

// Remap is empty because assets are not cloned: the copy goes on sharing the asset of the
// original.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static Status Load(std::shared_ptr<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    return LoadAssetField(out, j, ctx);
  }
  static void Remap(std::shared_ptr<T>&, const RemapTable&) {}
};

// Plain records (per-level camera settings and the like) list their members once.
template <class R>
class RecordBuilder {
 public:
  // Wraps the member pointer in two functions that hide its type F, so members of different types
  // fit in one list. They capture only the member pointer and take the record as an argument, so
  // one table serves every R. Returning *this lets calls be chained.
  template <class F>
  RecordBuilder& Field(std::string name, F R::*member) {
    fields_.push_back(
        {std::move(name),
         [member](R& r, const nlohmann::json& j, LoadContext& ctx) { return FieldCodec<F>::Load(r.*member, j, ctx); },
         [member](R& r, const RemapTable& t) { FieldCodec<F>::Remap(r.*member, t); }});
    return *this;
  }
  struct Entry {
    std::string name;
    std::function<Status(R&, const nlohmann::json&, LoadContext&)> load;
    std::function<void(R&, const RemapTable&)> remap;
  };
  const std::vector<Entry>& Entries() const { return fields_; }

 private:
  std::vector<Entry> fields_;
};

// Chosen for a type R that has a ReflectRecord whose address can be taken. That function registers
// the members; one it leaves out is rejected as unknown on load and skipped by Remap.
template <class R>
struct FieldCodec<R, std::void_t<decltype(&R::ReflectRecord)>> {
  // Built on the first call and shared from then on, so ReflectRecord runs once per record type
  // and must not depend on a particular record.
  static const RecordBuilder<R>& Table() {
    static const RecordBuilder<R> table = [] {
      RecordBuilder<R> b;
      R::ReflectRecord(b);
      return b;
    }();
    return table;
  }
  static Status Load(R& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Fail(std::string("expected an object, found ") + detail::JsonKind(j));
    // Starts from the current values, so members the JSON omits keep their defaults. Working on a
    // copy means a failure at any key leaves `out` unchanged.
    R tmp = out;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const typename RecordBuilder<R>::Entry* e = nullptr;
      for (auto& f : Table().Entries())
        if (f.name == it.key()) e = &f;
      // Pushed before the unknown-name test so that this error carries the offending key as well;
      // each way out below pops it again.
      ctx.PushKey("." + it.key());
      if (!e) {
        Status s = ctx.Fail("unknown field; check the spelling");
        ctx.PopKey();
        return s;
      }
      Status s = e->load(tmp, it.value(), ctx);
      ctx.PopKey();
      if (!s) return s;
    }
    out = std::move(tmp);
    return {};
  }
  // Visits every registered member, so handles inside nested records and lists are redirected too.
  static void Remap(R& r, const RemapTable& t) {
    for (auto& f : Table().Entries()) f.remap(r, t);
  }
};

}  // namespace tp
