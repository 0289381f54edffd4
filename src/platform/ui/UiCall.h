#pragma once
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/core/MethodArg.h"

namespace tp {

// A widget's binding to a component method by name, as in the prefab file:
//   {"target": {"ref": "Screens/StartScreen"}, "component": "StartScreen",
//    "method": "OnTabChangeButtonPressed", "int": 2}          // or "string", "bool", "float"
// The type, the method, the argument kind and the component on the target are checked at load.
struct UiCall {
  Handle<SceneObject> target;
  std::string component;  // registered component type name
  std::string method;
  MethodArg argument;  // none: the method takes nothing, or the widget passes itself

  // Calls the method on the target's component of that type. `widgetArg` is passed when the
  // binding has no argument of its own (an input field passes itself). False, with an error
  // naming the binding, when the target or its component is gone.
  bool Invoke(const MethodArg& widgetArg = {}) const;
};

template <>
struct FieldCodec<UiCall> {
  static Status Load(UiCall& out, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(UiCall& c, const RemapTable& r) { FieldCodec<Handle<SceneObject>>::Remap(c.target, r); }
};

}  // namespace tp
