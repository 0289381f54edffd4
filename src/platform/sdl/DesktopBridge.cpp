#include "platform/sdl/DesktopBridge.h"

#include "platform/core/Log.h"
#include "platform/sdl/DesktopLauncher.h"

namespace tp {

namespace {
struct StandIn {
  const char* package;
  const char* program;
};
constexpr StandIn kStandIns[] = {{"com.google.android.gm", "xdg-email"}};
// Must equal the package in kStandIns: the table decides what is reported as installed, this
// constant what StartActivity accepts.
constexpr const char* kMailPackage = "com.google.android.gm";
}  // namespace

std::vector<std::string> DesktopBridge::InstalledPackages() {
  std::vector<std::string> out;
  for (auto& s : kStandIns)
    if (!DesktopLauncher::FindProgram(s.program).empty()) out.emplace_back(s.package);
  return out;
}

void DesktopBridge::StartActivity(const IntentData& intent) {
  // A chooser is unwrapped to its first target; one without targets is checked as it stands.
  const IntentData& in = intent.isChooser && !intent.target.empty() ? intent.target.front() : intent;
  if (in.action != "android.intent.action.SEND" || in.package != kMailPackage) {
    Log::Warning("no desktop program handles the intent " + in.action + " for " + in.package);
    return;
  }
  auto extra = [&](const char* key) -> const BridgeValue* {
    auto it = in.extras.find(key);
    return it == in.extras.end() ? nullptr : &it->second;
  };
  std::vector<std::string> argv{"xdg-email", "--utf8"};
  if (auto* s = extra("EXTRA_SUBJECT")) argv.insert(argv.end(), {"--subject", BridgeString(*s)});
  if (auto* b = extra("EXTRA_TEXT")) argv.insert(argv.end(), {"--body", BridgeString(*b)});
  // Recipients are taken only from a list of strings; an extra of another type is passed over.
  if (auto* to = extra("EXTRA_EMAIL"))
    if (auto* list = std::get_if<std::vector<std::string>>(to))
      for (auto& address : *list)
        if (!address.empty() && address.front() != '-') argv.push_back(address);  // never an option
  auto launch = DesktopLauncher::Start(argv);
  // The message speaks of the app the caller asked for, though the program looked for is
  // xdg-email.
  if (launch.outcome == DesktopLauncher::Outcome::NotInstalled) Log::Error("Gmail is not installed");
}

}  // namespace tp
