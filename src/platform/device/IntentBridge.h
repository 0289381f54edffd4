#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/NativeBridge.h"

namespace tp {

// The engine's player activity class and the intent classes the game reaches through the bridge.
inline constexpr std::string_view kPlayerActivityClass = "com.tidepath.engine.PlayerActivity";
inline constexpr std::string_view kIntentClass = "android.content.Intent";

// An intent as built through the bridge.
struct IntentData {
  std::string action;
  std::string type;
  std::string package;
  std::map<std::string, BridgeValue> extras;
  bool isChooser = false;
  std::string chooserTitle;
  std::vector<IntentData> target;  // the wrapped intent of a chooser (zero or one)
};

// The small part of an Android host that the game uses (current activity, package list,
// intents), simulated so that a host without Android can answer it: a backend says which
// packages count as installed and what starting an intent does.
class IntentBridge : public INativeBridge {
 public:
  BridgeValue GetStatic(std::string_view className, std::string_view field) override;
  BridgeObject New(std::string_view className, const std::vector<BridgeValue>& args = {}) override;
  BridgeValue Call(BridgeObject target, std::string_view method, const std::vector<BridgeValue>& args = {}) override;
  BridgeValue CallStatic(std::string_view className, std::string_view method,
                         const std::vector<BridgeValue>& args = {}) override;
  BridgeValue GetField(BridgeObject target, std::string_view field) override;

 protected:
  virtual std::vector<std::string> InstalledPackages() = 0;
  virtual void StartActivity(const IntentData& intent) = 0;
  // Each call in one line, for backends that record them.
  virtual void Trace(const std::string&) {}

 private:
  enum class Kind { Activity, PackageManager, PackageList, PackageInfo, Intent };
  struct Native {
    Kind kind = Kind::Activity;
    std::vector<std::string> packages;  // PackageList
    std::string packageName;            // PackageInfo
    IntentData intent;                  // Intent
  };
  BridgeObject Make(Native n);
  Native* Lookup(BridgeObject o);
  BridgeValue Dispatch(BridgeObject target, std::string_view method, const std::vector<BridgeValue>& args);

  std::map<int, Native> objects_;
  int nextId_ = 1;
  BridgeObject activity_;
};

}  // namespace tp
