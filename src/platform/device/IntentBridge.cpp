#include "platform/device/IntentBridge.h"

namespace tp {

namespace {
std::string DescribeArgs(const std::vector<BridgeValue>& args) {
  std::string s = "(";
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + DescribeBridgeValue(args[i]);
  return s + ")";
}
}  // namespace

std::string DescribeBridgeValue(const BridgeValue& v) {
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  if (auto* a = std::get_if<std::vector<std::string>>(&v)) {
    std::string out = "[";
    for (size_t k = 0; k < a->size(); ++k) out += (k ? "," : "") + ("\"" + (*a)[k] + "\"");
    return out + "]";
  }
  if (auto* o = std::get_if<BridgeObject>(&v)) return o->id ? "#" + std::to_string(o->id) : "null";
  return "null";
}

BridgeObject IntentBridge::Make(Native n) {
  BridgeObject o{nextId_++};
  objects_[o.id] = std::move(n);
  return o;
}

IntentBridge::Native* IntentBridge::Lookup(BridgeObject o) {
  auto it = objects_.find(o.id);
  return it == objects_.end() ? nullptr : &it->second;
}

BridgeValue IntentBridge::GetStatic(std::string_view className, std::string_view field) {
  BridgeValue result;
  if (className == kPlayerActivityClass && field == "currentActivity") {
    if (!activity_) activity_ = Make({Kind::Activity});
    result = activity_;
  } else if (className == kIntentClass && field == "ACTION_SEND") {
    result = std::string("android.intent.action.SEND");
  }
  Trace("bridge.static " + std::string(className) + "." + std::string(field) + " -> " + DescribeBridgeValue(result));
  return result;
}

BridgeObject IntentBridge::New(std::string_view className, const std::vector<BridgeValue>& args) {
  BridgeObject o;
  if (className == kIntentClass) o = Make({Kind::Intent});
  Trace("bridge.new " + std::string(className) + DescribeArgs(args) + " -> " + DescribeBridgeValue(o));
  return o;
}

BridgeValue IntentBridge::Call(BridgeObject target, std::string_view method, const std::vector<BridgeValue>& args) {
  // Traced before dispatch so that what a call starts is logged after the call itself.
  Trace("bridge.call " + DescribeBridgeValue(target) + "." + std::string(method) + DescribeArgs(args));
  return Dispatch(target, method, args);
}

BridgeValue IntentBridge::Dispatch(BridgeObject target, std::string_view method, const std::vector<BridgeValue>& args) {
  Native* n = Lookup(target);
  if (!n) return {};
  auto arg = [&](size_t i) -> const BridgeValue& {
    static const BridgeValue none;
    return i < args.size() ? args[i] : none;
  };
  switch (n->kind) {
    case Kind::Activity:
      if (method == "getPackageManager") return Make({Kind::PackageManager});
      if (method == "startActivity") {
        if (Native* intent = Lookup(BridgeObj(arg(0))); intent && intent->kind == Kind::Intent)
          StartActivity(intent->intent);
      }
      return {};
    case Kind::PackageManager:
      if (method == "getInstalledPackages") {
        Native list{Kind::PackageList};
        list.packages = InstalledPackages();
        return Make(std::move(list));
      }
      return {};
    case Kind::PackageList:
      if (method == "size") return static_cast<int>(n->packages.size());
      if (method == "get") {
        int i = BridgeInt(arg(0), -1);
        if (i < 0 || i >= static_cast<int>(n->packages.size())) return {};
        Native info{Kind::PackageInfo};
        info.packageName = n->packages[static_cast<size_t>(i)];
        return Make(std::move(info));
      }
      return {};
    case Kind::PackageInfo:
      return {};
    case Kind::Intent: {
      IntentData& in = n->intent;
      if (method == "setAction")
        in.action = BridgeString(arg(0));
      else if (method == "setType")
        in.type = BridgeString(arg(0));
      else if (method == "setPackage")
        in.package = BridgeString(arg(0));
      else if (method == "putExtra")
        in.extras[BridgeString(arg(0))] = arg(1);
      else
        return {};
      return target;  // intent setters return the intent, as on Android
    }
  }
  return {};
}

BridgeValue IntentBridge::CallStatic(std::string_view className, std::string_view method,
                                     const std::vector<BridgeValue>& args) {
  Trace("bridge.callstatic " + std::string(className) + "." + std::string(method) + DescribeArgs(args));
  if (className != kIntentClass || method != "createChooser" || args.size() < 2) return {};
  Native* inner = Lookup(BridgeObj(args[0]));
  if (!inner || inner->kind != Kind::Intent) return {};
  Native chooser{Kind::Intent};
  chooser.intent.isChooser = true;
  chooser.intent.chooserTitle = BridgeString(args[1]);
  chooser.intent.target.push_back(inner->intent);
  return Make(std::move(chooser));
}

BridgeValue IntentBridge::GetField(BridgeObject target, std::string_view field) {
  BridgeValue result;
  if (Native* n = Lookup(target); n && n->kind == Kind::PackageInfo && field == "packageName") result = n->packageName;
  Trace("bridge.field " + DescribeBridgeValue(target) + "." + std::string(field) + " -> " +
        DescribeBridgeValue(result));
  return result;
}

}  // namespace tp
