#pragma once
#include <string>
#include <vector>

#include "platform/device/ScreenCapture.h"

namespace tp {

class IDataFolder;

// Screen capture from the GL back buffer. Requests made during a frame are served right
// after that frame is drawn and before it is shown, so the PNG holds what the player sees.
class GlScreenCapture : public IScreenCapture {
 public:
  explicit GlScreenCapture(IDataFolder* files) : files_(files) {}

  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  void CaptureScreenshot(std::string_view fileName) override;
  RgbaImage ReadScreenPixels(int x, int y, int width, int height) override;

  // Called by the backend after the frame is drawn: writes the requested screenshots.
  void AfterDraw();
  // The whole frame just drawn, rows from the top.
  RgbaImage ReadFrame() { return ReadScreenPixels(0, 0, width_, height_); }
  // Writes `image` as a PNG at a plain file path (the --screenshot option).
  static bool WritePngFile(const RgbaImage& image, const std::string& path);

 private:
  IDataFolder* files_;
  int width_ = 0, height_ = 0;
  std::vector<std::string> pending_;
};

}  // namespace tp
