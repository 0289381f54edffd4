#include "platform/ui/UiCall.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tp {
namespace {
Component* FindOfType(SceneObject& o, const TypeInfo& type) {
  for (auto& c : o.Components())
    if (c->Type() == &type) return c.get();
  return nullptr;
}
}  // namespace

bool UiCall::Invoke(const MethodArg& widgetArg) const {
  SceneObject* o = target.Get();
  const TypeInfo* type = TypeRegistry::Find(component);
  Component* c = o && type ? FindOfType(*o, *type) : nullptr;
  if (!c) {
    Log::Error("UI binding " + component + "." + method + ": its target " +
               (o ? "\"" + o->Path() + "\" has no " + component : std::string("object is gone")));
    return false;
  }
  return c->CallMethod(method, KindOf(argument) == ArgKind::None ? widgetArg : argument);
}

Status FieldCodec<UiCall>::Load(UiCall& out, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected a binding {\"target\", \"component\", \"method\"}");
  UiCall call;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "target" && k != "component" && k != "method" && k != "int" && k != "string" && k != "bool" &&
        k != "float")
      return ctx.Fail("binding key \"" + k +
                      "\" is unknown; use target, component, method and one of int, string, bool, float");
  }
  auto target = j.find("target");
  if (target == j.end()) return ctx.Fail("binding needs a target {\"ref\": \"path\"}");
  ctx.PushKey(".target");
  Status s = FieldCodec<Handle<SceneObject>>::Load(call.target, *target, ctx);
  ctx.PopKey();
  if (!s) return s;
  auto comp = j.find("component");
  auto method = j.find("method");
  if (comp == j.end() || !comp->is_string() || method == j.end() || !method->is_string())
    return ctx.Fail("binding needs \"component\" and \"method\" names");
  call.component = comp->get<std::string>();
  call.method = method->get<std::string>();
  int args = 0;
  if (auto a = j.find("int"); a != j.end()) {
    if (!a->is_number_integer()) return ctx.Fail("binding int: expected a whole number");
    call.argument = a->get<int>();
    ++args;
  }
  if (auto a = j.find("string"); a != j.end()) {
    if (!a->is_string()) return ctx.Fail("binding string: expected a string");
    call.argument = a->get<std::string>();
    ++args;
  }
  if (auto a = j.find("bool"); a != j.end()) {
    if (!a->is_boolean()) return ctx.Fail("binding bool: expected true or false");
    call.argument = a->get<bool>();
    ++args;
  }
  if (auto a = j.find("float"); a != j.end()) {
    if (!a->is_number()) return ctx.Fail("binding float: expected a number");
    call.argument = a->get<float>();
    ++args;
  }
  if (args > 1) return ctx.Fail("binding gives more than one argument");

  const TypeInfo* type = TypeRegistry::Find(call.component);
  if (!type) return ctx.Fail("binding names the unknown component type \"" + call.component + "\"");
  const MethodInfo* m = type->FindMethod(call.method);
  if (!m) return ctx.Fail(call.component + " has no method \"" + call.method + "\" to bind");
  ArgKind given = KindOf(call.argument);
  if (m->arg != ArgKind::None && m->arg != ArgKind::Object && given != m->arg)
    return ctx.Fail(call.component + "." + call.method + " takes " + ArgKindName(m->arg) + ", the binding gives " +
                    ArgKindName(given));
  if (SceneObject* o = call.target.Get(); o && !FindOfType(*o, *type))
    return ctx.Fail("binding target \"" + o->Name() + "\" has no " + call.component);
  out = std::move(call);
  return {};
}

}  // namespace tp
