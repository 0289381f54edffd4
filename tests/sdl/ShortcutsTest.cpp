// The ways the renderer spares a software rasteriser work must leave the picture as it was:
// the water body in front of a level, a see-through sheet, is folded into what lies behind it
// instead of blended over most of the screen, opaque closed shapes leave out their far side,
// the sky and sea stop where the sand covers them, and meshes without a texture sample
// none. Level 8 in play, on the shipped
// assets, drawn both ways.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "support/ProgramRun.h"
#include "XvfbDisplay.h"
#include "app/Autoplay.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "profile/UserProfile.h"

namespace tp {
namespace {

// Nothing of an earlier picture may show through: every pixel is drawn again.
void Magenta() {
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint8_t> BackBuffer(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

struct Difference {
  double mean = 0;       // shades of 255, over every channel
  double overFour = 0;   // share of pixels with a channel more than 4 shades off
  double overEight = 0;  // ... more than 8
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Difference d;
  size_t pixels = 0, four = 0, eight = 0;
  double total = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4, ++pixels) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int diff = std::abs(int{a[i + c]} - int{b[i + c]});
      total += diff;
      most = std::max(most, diff);
    }
    four += most > 4;
    eight += most > 8;
  }
  if (pixels == 0) return d;
  d.mean = total / static_cast<double>(pixels * 3);
  d.overFour = static_cast<double>(four) / static_cast<double>(pixels);
  d.overEight = static_cast<double>(eight) / static_cast<double>(pixels);
  return d;
}

class Shortcuts : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override {
    backend_.reset();
    GamePlay::ModeOverride.reset();
  }
  test::XvfbDisplay xvfb_;
  test::TempDir dir_;
  Engine engine_{std::make_shared<AssetDatabase>()};
  std::unique_ptr<SdlBackend> backend_;
};

TEST_P(Shortcuts, FoldingTheWaterAndLeavingOutHiddenFacesCoveredSeaAndWhiteTexturesKeepThePicture) {
  if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  ASSERT_EQ(xvfb_.StartForThisProcess(), "");
  UserProfile::ResetClassMembers();
  SdlBackendOptions o;
  o.window.gles = GetParam();
  o.window.width = 640;
  o.window.height = 360;
  o.window.vsync = false;
  o.limitFrameRate = false;
  o.dataDir = dir_.Path();
  o.desktopServices = false;
  o.pauseOnFocusLoss = false;
  o.fixedStep = 1.0f / 60.0f;
  backend_ = std::make_unique<SdlBackend>(engine_, o);
  ASSERT_TRUE(backend_->Open());
  engine_.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
  RegisterAllTypes();
  ASSERT_TRUE(Prefabs::Instantiate("Scenes/Main"));
  Autoplay play(engine_, 8);
  int inPlay = 0;
  for (int frame = 0; frame < 3000 && inPlay < 30 && play.Observe(); ++frame) {
    backend_->Frame();
    if (play.InPlay()) ++inPlay;
  }
  ASSERT_EQ(inPlay, 30) << "level 8 never came into play";
  GlRenderer& r = backend_->Renderer();
  int w = 0, h = 0;
  backend_->Window().DrawableSize(w, h);
  // The same instant drawn both ways (no time passes between the draws).
  auto drawn = [&](bool shortcuts) {
    r.SetFoldVeils(shortcuts);
    r.SetCullHiddenFaces(shortcuts);
    r.SetTrimBackdrop(shortcuts);
    r.SetPlainMeshes(shortcuts);
    Magenta();
    r.Draw(engine_, w, h);
    return std::make_pair(BackBuffer(w, h), r.LastStats());
  };
  const auto [blended, plain] = drawn(false);
  const auto [folded, shortcut] = drawn(true);
  EXPECT_EQ(shortcut.veils, 1) << "the water body was not folded";
  EXPECT_EQ(plain.veils, 0);
  EXPECT_EQ(shortcut.trimmed, 1) << "the sea was drawn under the sand";
  EXPECT_EQ(plain.trimmed, 0);
  // On desktop GL level 8's opaque meshes but the sand go to the screen together, the
  // see-through ones and the character's parts one by one, sampling no texture. GLES, as a
  // browser, draws each on its own, as textured.
  if (!GetParam()) {
    EXPECT_GT(shortcut.streamed, 80) << "the opaque meshes were drawn one by one";
    EXPECT_GT(shortcut.untextured, 5) << "meshes without a texture still sampled one";
    EXPECT_LT(shortcut.draws, plain.draws - 80);
    // The faces turned away of those gathered are left out before they reach the GPU.
    EXPECT_LT(shortcut.triangles, plain.triangles * 3 / 4);
  } else {
    EXPECT_EQ(shortcut.streamed + shortcut.untextured, 0);
  }
  EXPECT_EQ(plain.streamed + plain.untextured, 0);
  EXPECT_EQ(shortcut.meshes, plain.meshes - 1) << "folded, the sheet itself is not drawn";
  // A shade or so from rounding, a pixel here and there along an outline; a few more only
  // over the sand, which reaches from in front of
  // the sheet to behind it and takes on its colour per vertex, as it takes on the sea's tint.
  const Difference d = Compare(blended, folded);
  EXPECT_LT(d.mean, 1.25);
  EXPECT_LT(d.overFour, 0.05);
  EXPECT_EQ(d.overEight, 0.0);
  EXPECT_EQ(r.GlErrorCount(), 0) << r.FirstGlError();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndGles, Shortcuts, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? std::string("Gles") : std::string("Desktop"); });

}  // namespace
}  // namespace tp
