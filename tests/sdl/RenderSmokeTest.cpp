#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>

#include "support/ProgramRun.h"
#include "XvfbDisplay.h"

namespace tp {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Image LoadPng(const std::string& path) {
  Image img;
  int channels = 0;
  if (uint8_t* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 3)) {
    img.rgb.assign(data, data + static_cast<size_t>(img.width) * img.height * 3);
    stbi_image_free(data);
  }
  return img;
}

float Luma(const uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

// Biggest brightness step between neighbouring pixels inside a region given in fractions of
// the image (y from the top). Gradients step by a few levels; drawn text by a hundred.
float SharpestEdge(const Image& img, float x0, float y0, float x1, float y1) {
  float best = 0;
  for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
    for (int x = static_cast<int>(x0 * img.width); x + 1 < static_cast<int>(x1 * img.width); ++x)
      best = std::max(best, std::fabs(Luma(img.At(x, y)) - Luma(img.At(x + 1, y))));
  return best;
}

double MeanAbsDifference(const Image& a, const Image& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return sum / static_cast<double>(a.rgb.size());
}

class RenderSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(xvfb_.Start()) << xvfb_.Problem();
  }
  test::ProgramResult Run(const std::string& args) {
    return test::RunTidepath("--data-dir '" + dir_.Path() + "' " + args, "DISPLAY=" + xvfb_.Display(),
                             "WAYLAND_DISPLAY SDL_VIDEODRIVER");
  }
  test::XvfbDisplay xvfb_;
  test::TempDir dir_;
};

TEST_F(RenderSmoke, ScreenshotShowsTheSceneAndTheTitleAtEverySize) {
  struct Case {
    const char* size;
    int width, height;
    int frames;
  };
  // The start scene (the game's when it ships one) at phone, landscape and desktop shapes,
  // and the demo of every renderer and widget.
  for (const Case& c : {Case{"", 540, 960, 120}, Case{"--size 960x540", 960, 540, 20},
                        Case{"--size 1280x720", 1280, 720, 20}, Case{"--demo --size 600x900", 600, 900, 60}}) {
    std::string out = dir_ / "shot.png";
    auto r = Run(std::string(c.size) + " --screenshot '" + out + "' --frames " + std::to_string(c.frames));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("GL error"), std::string::npos) << r.output;
    Image img = LoadPng(out);
    ASSERT_EQ(img.width, c.width) << c.size;
    ASSERT_EQ(img.height, c.height) << c.size;
    // Not blank: the picture spans dark sea and bright sky.
    float lo = 255, hi = 0;
    for (int y = 0; y < img.height; y += 7)
      for (int x = 0; x < img.width; x += 7) {
        lo = std::min(lo, Luma(img.At(x, y)));
        hi = std::max(hi, Luma(img.At(x, y)));
      }
    EXPECT_GT(hi - lo, 80) << c.size;
    // The title stays anchored at the top centre whatever the shape of the window.
    EXPECT_GT(SharpestEdge(img, 0.3f, 0.0f, 0.7f, 0.16f), 60) << c.size << ": no text where the title belongs";
  }
}

TEST_F(RenderSmoke, GlesDrawsTheSamePictureAsDesktopGl) {
  std::string desk = dir_ / "desktop.png", es = dir_ / "gles.png";
  auto a = Run("--screenshot '" + desk + "' --frames 60");
  ASSERT_EQ(a.exitCode, 0) << a.output;
  auto b = Run("--gles --screenshot '" + es + "' --frames 60");
  ASSERT_EQ(b.exitCode, 0) << b.output;
  EXPECT_EQ(b.output.find("GL error"), std::string::npos) << b.output;
  Image x = LoadPng(desk), y = LoadPng(es);
  ASSERT_EQ(x.width, y.width);
  ASSERT_EQ(x.height, y.height);
  ASSERT_FALSE(x.rgb.empty());
  EXPECT_LT(MeanAbsDifference(x, y), 2.0);
}

// Share of pixels of a band (fractions of the height, from the top) within `tolerance` of a colour.
double ShareNear(const Image& img, float y0, float y1, int r, int g, int b, int tolerance) {
  size_t near = 0, all = 0;
  for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
    for (int x = 0; x < img.width; ++x, ++all) {
      const uint8_t* p = img.At(x, y);
      near += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
  return all ? static_cast<double>(near) / static_cast<double>(all) : 0;
}

TEST_F(RenderSmoke, ResultScreensStandTheCharacterInTheSeaAtBothSizes) {
  for (const char* size :
       {"--open-screen level-complete", "--open-screen level-failed", "--open-screen level-complete --size 1280x720",
        "--open-screen level-failed --size 1280x720"}) {
    SCOPED_TRACE(size);
    const std::string out = dir_.Path() + "/result.png";
    std::remove(out.c_str());
    // The stage's window: rows 0.367 to 0.633 of the screen, whatever its shape.
    auto r = Run(std::string(size) + " --frames 90 --screenshot '" + out + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Image img = LoadPng(out);
    ASSERT_GT(img.width, 0) << r.output;
    const float top = 0.37f, bottom = 0.63f;
    // No plain light-blue strip any more: open water above, sand below, the character between.
    EXPECT_LT(ShareNear(img, top, bottom, 0xBF, 0xE3, 0xF2, 12), 0.01);
    EXPECT_GT(ShareNear(img, top, top + 0.06f, 0x2A, 0x7B, 0xA8, 24), 0.5) << "no sea behind the stage";
    EXPECT_GT(SharpestEdge(img, 0.3f, top, 0.7f, bottom), 60) << "nothing stands on the stage";
    const float sandTop = bottom - 0.05f;
    double sea = ShareNear(img, sandTop, bottom, 0x2A, 0x7B, 0xA8, 24);
    EXPECT_LT(sea, 0.2) << "no seabed under the character";
  }
}

TEST_F(RenderSmoke, BenchPrintsFrameTimePercentiles) {
  auto r = Run("--bench-frames 20");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("frame time over 20 frames: p50 "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" p99 "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("first frame after start: "), std::string::npos) << r.output;
}

TEST_F(RenderSmoke, BenchWithAutoplayTimesTheLevelInPlay) {
  auto r = Run("--autoplay 1 --bench-frames 30 --size 320x480");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const size_t start = r.output.find("level start: Level_1");
  const size_t timed = r.output.find("frame time over 30 frames: p50 ");
  ASSERT_NE(start, std::string::npos) << r.output;
  ASSERT_NE(timed, std::string::npos) << r.output;
  EXPECT_LT(start, timed) << "frames before the level is in play are not timed";
  EXPECT_NE(r.output.find("level 1 in play at "), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tp
