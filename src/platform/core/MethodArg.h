#pragma once
#include <string>
#include <variant>

namespace tp {

class Object;

// The optional argument of a method called by name (delayed calls, button bindings,
// animation events).
enum class ArgKind { None, Int, Float, String, Bool, Object };
using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Object*>;

inline ArgKind KindOf(const MethodArg& a) { return static_cast<ArgKind>(a.index()); }
const char* ArgKindName(ArgKind k);

}  // namespace tp
