#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/device/ScreenCapture.h"

namespace tp {

// Shares screenshots with the store link, plain texts, and feedback mail to the support
// address; cleans up the screenshots it leaves in the data folder. What the player should be
// told about a share (copied, saved where, where to write) is raised as `Told`.
class ShareController : public Component, public OneInstance<ShareController> {
 public:
  std::string ScreenshotName = "screenshot.png";
  // A short message for the player, shown by the game's notice.
  static inline Event<const std::string&> Told;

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
  static void Tell(const std::string& message);

  RoutineHandle waitingShare_;
};

}  // namespace tp
