#include "services/ShareController.h"

#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/IntentBridge.h"
#include "platform/device/ShareSheet.h"
#include "services/BuildSettings.h"

namespace tp {

namespace {
constexpr const char* kMailPackage = "com.google.android.gm";
Devices& D() { return Engine::Current().GetDevices(); }
std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

float ShareController::width() const { return static_cast<float>(D().screen.width); }
float ShareController::height() const { return static_cast<float>(D().screen.height); }

void ShareController::ShareScreenshotWithText(const std::string& text) {
  Devices& d = D();
  if (!d.files) return;
  std::string path = d.files->PathOf(ScreenshotName);
  if (d.files->Exists(ScreenshotName)) d.files->Delete(ScreenshotName);
  if (d.capture) d.capture->CaptureScreenshot(ScreenshotName);
  // A second press replaces the first wait, so one screenshot opens one share sheet.
  if (waitingShare_) StopRoutine(waitingShare_);
  waitingShare_ = StartRoutine(delayedShare(path, text));
}

Routine ShareController::delayedShare(std::string path, std::string text) {
  std::string name = FileNameOf(path);
  while (!D().files || !D().files->Exists(name)) co_await Seconds{0.05f};
  waitingShare_ = {};
  // The capture is shared together with the caller's text.
  if (IShareSheet* share = D().share)
    Tell(share->Share(text, path, "", "This is Test Share Subject", "image/png", true, "Select sharing app"));
}

void ShareController::GetScreenshotAndShare() { StartRoutine(GetScreenshot()); }

Routine ShareController::GetScreenshot() {
  co_await EndOfFrame{};
  IScreenCapture* capture = D().capture;
  if (!capture) co_return;
  int w = static_cast<int>(width()), h = static_cast<int>(height());
  RgbaImage screenshot = capture->ReadScreenPixels(0, 0, w, h);
  Save_Screenshot(screenshot);
}

void ShareController::Save_Screenshot(const RgbaImage& screenshot) {
  Devices& d = D();
  if (!d.files || !d.clock) return;
  std::string name = d.clock->Now().Format("dd-MM-yyyy_HH:mm:ss") + "_" + ScreenshotName;
  std::string path = d.files->PathOf(name);
  std::string png = EncodePng(screenshot);
  if (png.empty()) {
    Log::Error("screenshot: the screen could not be read, nothing to share");
    return;
  }
  // A failed write would leave the share waiting for a file that never comes.
  if (Status s = d.files->WriteAll(name, png); !s) {
    Log::Error("screenshot: " + s.ErrorMessage());
    return;
  }
  StartRoutine(DelayedShare_Image(path));
}

Routine ShareController::DelayedShare_Image(std::string screenShotPath) {
  std::string name = FileNameOf(screenShotPath);
  while (!D().files || !D().files->Exists(name)) co_await Seconds{0.05f};
  NativeShare_Image(screenShotPath);
}

void ShareController::NativeShare_Image(const std::string& screenShotPath) {
  if (IShareSheet* share = D().share)
    Tell(share->Share(BuildSettings::StoreUrl(), screenShotPath, "", "This is Test Share Subject", "image/png", true,
                      "Select sharing app"));
}

void ShareController::ShareTextOnly(const std::string& text) {
  if (IShareSheet* share = D().share)
    Tell(share->Share(text, "", "", "Rez Azezedu Zadured", "text/plain", true, "Select Sharing App"));
}

void ShareController::Tell(const std::string& message) {
  if (!message.empty()) Told.Raise(message);
}

void ShareController::Clear_SavedScreenShots() {
  IDataFolder* files = D().files;
  if (!files) return;
  for (const std::string& name : files->List("*.png")) files->Delete(name);
}

void ShareController::DirectShareToMail(const std::string& msg) {
  const std::string address(BuildSettings::SupportEmail());
  if (CheckIfAppInstalled(kMailPackage)) {
    StartRoutine(ShareToMail(msg));
    Tell("Your mail program opens a message to " + address + ".");
  } else {
    Log::Error("Gmail is not installed");
    // Without a mail program the player still needs to know where to write.
    Tell("No mail program was found. Write to us at " + address);
  }
}

bool ShareController::CheckIfAppInstalled(const std::string& packageName) {
  INativeBridge* bridge = D().bridge;
  if (!bridge) return false;
  BridgeObject activity = BridgeObj(bridge->GetStatic(kPlayerActivityClass, "currentActivity"));
  BridgeObject manager = BridgeObj(bridge->Call(activity, "getPackageManager"));
  BridgeObject packages = BridgeObj(bridge->Call(manager, "getInstalledPackages", {1}));
  int n = BridgeInt(bridge->Call(packages, "size"));
  for (int i = 0; i < n; ++i) {
    BridgeObject item = BridgeObj(bridge->Call(packages, "get", {i}));
    if (BridgeString(bridge->GetField(item, "packageName")) == packageName) return true;
  }
  return false;
}

Routine ShareController::ShareToMail(std::string msg) {
  co_await NextFrame{};
  std::vector<std::string> recipients{std::string(BuildSettings::SupportEmail())};
  INativeBridge* bridge = D().bridge;
  if (!bridge) co_return;
  BridgeObject intent = bridge->New(kIntentClass);
  bridge->Call(intent, "setAction", {bridge->GetStatic(kIntentClass, "ACTION_SEND")});
  bridge->Call(intent, "setType", {std::string("text/plain")});
  bridge->Call(intent, "putExtra", {std::string("EXTRA_EMAIL"), recipients});
  bridge->Call(intent, "putExtra", {std::string("EXTRA_SUBJECT"), std::string("FeedBack message")});
  bridge->Call(intent, "putExtra", {std::string("EXTRA_TEXT"), msg});
  bridge->Call(intent, "setPackage", {std::string(kMailPackage)});
  BridgeValue chooser =
      bridge->CallStatic(kIntentClass, "createChooser", {intent, std::string("Share your high score")});
  BridgeObject activity = BridgeObj(bridge->GetStatic(kPlayerActivityClass, "currentActivity"));
  bridge->Call(activity, "startActivity", {chooser});
}

void ShareController::Register() {
  TypeBuilder<ShareController>("ShareController")
      .Field("ScreenshotName", &ShareController::ScreenshotName)
      .Method("ShareScreenshotWithText", &ShareController::ShareScreenshotWithText)
      .Method("GetScreenshotAndShare", &ShareController::GetScreenshotAndShare)
      .Method("ShareTextOnly", &ShareController::ShareTextOnly)
      .Method("Clear_SavedScreenShots", &ShareController::Clear_SavedScreenShots)
      .Method("DirectShareToMail", &ShareController::DirectShareToMail)
      .Register();
}

}  // namespace tp
