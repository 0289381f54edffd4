#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tp {

// An object living on the native side of the bridge; id 0 is null.
struct BridgeObject {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(BridgeObject, BridgeObject) = default;
};

// Arguments and results of bridge calls.
using BridgeValue = std::variant<std::monostate, int, std::string, std::vector<std::string>, BridgeObject>;

// A Java-bridge-like view of the host system: classes by name, static fields, new objects
// and method calls. A call the host does not know returns an empty value.
class INativeBridge {
 public:
  virtual ~INativeBridge() = default;
  virtual BridgeValue GetStatic(std::string_view className, std::string_view field) = 0;
  virtual BridgeObject New(std::string_view className, const std::vector<BridgeValue>& args = {}) = 0;
  virtual BridgeValue Call(BridgeObject target, std::string_view method, const std::vector<BridgeValue>& args = {}) = 0;
  virtual BridgeValue CallStatic(std::string_view className, std::string_view method,
                                 const std::vector<BridgeValue>& args = {}) = 0;
  virtual BridgeValue GetField(BridgeObject target, std::string_view field) = 0;
};

// Convenience readers: the default when the value holds another kind.
inline int BridgeInt(const BridgeValue& v, int fallback = 0) {
  auto* p = std::get_if<int>(&v);
  return p ? *p : fallback;
}
inline std::string BridgeString(const BridgeValue& v) {
  auto* p = std::get_if<std::string>(&v);
  return p ? *p : std::string();
}
inline BridgeObject BridgeObj(const BridgeValue& v) {
  auto* p = std::get_if<BridgeObject>(&v);
  return p ? *p : BridgeObject{};
}
// One line for logs: 7, "text", ["a","b"], #3, null.
std::string DescribeBridgeValue(const BridgeValue& v);

}  // namespace tp
