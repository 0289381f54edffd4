#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

// Pixels in RGBA byte order, rows from the top.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4
};

// Encodes as PNG; empty for an empty or inconsistent image.
std::string EncodePng(const RgbaImage& image);

class IScreenCapture {
 public:
  virtual ~IScreenCapture() = default;
  // Writes the next drawn frame as a PNG file `fileName` in the data folder, after the
  // frame has been drawn.
  virtual void CaptureScreenshot(std::string_view fileName) = 0;
  // The pixels of the last drawn frame inside the rectangle (clipped to the screen).
  virtual RgbaImage ReadScreenPixels(int x, int y, int width, int height) = 0;
};

}  // namespace tp
