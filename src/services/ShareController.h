#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/device/ScreenCapture.h"

namespace tp {

// Shares screenshots with the store link, plain texts, and feedback mail to the support
// address; cleans up the screenshots it leaves in the data folder.
class ShareController : public Component, public OneInstance<ShareController> {
 public:
  std::string ScreenshotName = "screenshot.png";

  float width() const;
  float height() const;

  void Awake() override { RegisterInstance(this); }

  void ShareScreenshotWithText(const std::string& text);
  void GetScreenshotAndShare();
  void ShareTextOnly(const std::string& text);
  void Clear_SavedScreenShots();
  void DirectShareToMail(const std::string& msg);

  static void Register();

 private:
  Routine delayedShare(std::string path, std::string text);
  Routine GetScreenshot();
  void Save_Screenshot(const RgbaImage& screenshot);
  Routine DelayedShare_Image(std::string screenShotPath);
  void NativeShare_Image(const std::string& screenShotPath);
  bool CheckIfAppInstalled(const std::string& packageName);
  Routine ShareToMail(std::string msg);

  RoutineHandle waitingShare_;
};

}  // namespace tp
