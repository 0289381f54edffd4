// A menu at rest draws only what changed since the last frame; the window must still show
// exactly the picture a whole frame draws, on the shipped start screen with its waves, its
// idling swimmer and bobbing boat.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/ProgramRun.h"
#include "XvfbDisplay.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/UserProfile.h"

namespace tp {
namespace {

std::vector<uint8_t> ReadPixels(GLenum buffer, int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glReadBuffer(buffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glReadBuffer(GL_BACK);
  return px;
}

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(int{a[i]} - int{b[i]}));
  return most;
}

struct Way {
  const char* name;
  bool partsOfTheBackBuffer;  // false: through the renderer's own kept picture
};
const Way kWays[] = {{"PartsOfTheBackBuffer", true}, {"KeptPicture", false}};

class RestingFrames : public ::testing::TestWithParam<Way> {
 protected:
  void TearDown() override {
    backend_.reset();
    if (!GetParam().partsOfTheBackBuffer) unsetenv("TIDEPATH_NO_PART_PRESENT");
  }
  test::XvfbDisplay xvfb_;
  test::TempDir dir_;
  Engine engine_{std::make_shared<AssetDatabase>()};
  std::unique_ptr<SdlBackend> backend_;
};

TEST_P(RestingFrames, ShowTheSamePictureAsWholeFrames) {
  if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  ASSERT_TRUE(xvfb_.Start()) << xvfb_.Problem();
  setenv("DISPLAY", xvfb_.Display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  if (!GetParam().partsOfTheBackBuffer) setenv("TIDEPATH_NO_PART_PRESENT", "1", 1);
  UserProfile::ResetClassMembers();
  SdlBackendOptions o;
  o.dataDir = dir_.Path();
  o.desktopServices = false;
  o.pauseOnFocusLoss = false;
  o.window.vsync = false;
  o.fixedStep = 1.0f / 60.0f;
  o.restFps = 30;  // resting, but quick to run
  o.restAfterInputS = 0;
  backend_ = std::make_unique<SdlBackend>(engine_, o);
  ASSERT_TRUE(backend_->Open());
  engine_.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
  RegisterAllTypes();
  ASSERT_TRUE(Prefabs::Instantiate("Scenes/Main"));
  backend_->restful = [] { return true; };
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  backend_->Run(40);
  GlRenderer& r = backend_->Renderer();
  ASSERT_GT(r.Resting().frames, 30u);
  int w = 0, h = 0;
  backend_->Window().DrawableSize(w, h);
  // Most resting frames drew a small part of the screen again: the waves and what moved.
  EXPECT_LE(r.Resting().whole, 2u);
  EXPECT_LT(r.Resting().pixels, static_cast<int64_t>(r.Resting().frames) * w * h / 2);
  // The back buffer (or the kept picture, copied to it) holds what the window shows.
  const std::vector<uint8_t> kept = ReadPixels(GL_BACK, w, h);
  // The same frame drawn whole (no time passes, so the sea stands where it was).
  r.SetResting(false);
  r.Draw(engine_, w, h);
  const std::vector<uint8_t> whole = ReadPixels(GL_BACK, w, h);
  // A few shades at most: outside the waves the sea's colour moves by less than one a frame.
  EXPECT_LE(LargestDifference(kept, whole), 4);
}

INSTANTIATE_TEST_SUITE_P(Ways, RestingFrames, ::testing::ValuesIn(kWays),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tp
