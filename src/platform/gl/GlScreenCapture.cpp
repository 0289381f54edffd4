#include "platform/gl/GlScreenCapture.h"

#include "platform/gl/GlApi.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Devices.h"

namespace tp {

void GlScreenCapture::CaptureScreenshot(std::string_view fileName) { pending_.emplace_back(fileName); }

RgbaImage GlScreenCapture::ReadScreenPixels(int x, int y, int width, int height) {
  // Clip to the screen; x, y is the bottom-left corner like every screen position.
  int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
  int x1 = std::clamp(x + width, 0, width_), y1 = std::clamp(y + height, 0, height_);
  RgbaImage img;
  if (x1 <= x0 || y1 <= y0) return img;
  img.width = x1 - x0;
  img.height = y1 - y0;
  std::vector<uint8_t> raw(static_cast<size_t>(img.width) * img.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL rows run from the bottom; images run from the top.
  img.pixels.resize(raw.size());
  size_t row = static_cast<size_t>(img.width) * 4;
  for (int r = 0; r < img.height; ++r)
    std::memcpy(&img.pixels[static_cast<size_t>(r) * row], &raw[static_cast<size_t>(img.height - 1 - r) * row], row);
  // The frame is opaque even where blending left alpha below one.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

bool GlScreenCapture::WritePngFile(const RgbaImage& image, const std::string& path) {
  std::string png = EncodePng(image);
  if (png.empty()) return false;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(png.data(), static_cast<std::streamsize>(png.size()));
  f.close();
  return static_cast<bool>(f);
}

void GlScreenCapture::AfterDraw() {
  if (pending_.empty()) return;
  std::vector<std::string> names;
  names.swap(pending_);
  std::string png = EncodePng(ReadFrame());
  for (const std::string& name : names) {
    if (png.empty()) {
      Log::Warning("screenshot " + name + ": nothing was drawn to capture");
      continue;
    }
    if (!files_) continue;
    if (Status s = files_->WriteAll(name, png); !s) Log::Warning("screenshot " + name + ": " + s.ErrorMessage());
  }
}

}  // namespace tp
