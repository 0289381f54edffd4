/*
 * Draws the demo scene through the real SDL backend on a private X display and checks what comes
 * out: GL errors, draw counts, pixels read back from the screen, and how pausing and keyboard
 * focus reach the game. The fixture opens the window, then registers the types and builds the
 * scene, and each test runs some frames before it looks at the result. Every test runs once with
 * desktop GL and once with GLES, chosen by the test parameter. Pixel reads count y from the bottom
 * of the screen.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "support/ProgramRun.h"
#include "XvfbDisplay.h"
#include "app/App.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/device/ScreenCapture.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/SeaBackdrop.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiEvents.h"

namespace tp {
namespace {

// Keeps each pause value in the order received, so a test can check the sequence and not just the
// final state.
struct PauseProbe : Component {
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class RenderSceneSmoke : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(xvfb_.Start()) << xvfb_.Problem();
    setenv("DISPLAY", xvfb_.Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    SdlBackendOptions o;
    // False asks for desktop GL, true for GLES.
    o.window.gles = GetParam();
    o.dataDir = dir_.Path();
    o.desktopServices = false;
    o.limitFrameRate = false;
    o.pauseOnFocusLoss = false;
    // Game time moves by 1/60 s per frame however slowly the machine draws, so 40 frames are
    // always two thirds of a second of play.
    o.fixedStep = 1.0f / 60.0f;
    backend_ = std::make_unique<SdlBackend>(engine_, o);
    Status s = backend_->Open();
    ASSERT_TRUE(s) << s.ErrorMessage();
    engine_.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    RegisterAllTypes();
    App::BuildDemoScene(engine_);
  }
  // The backend goes first, while the engine and the display it uses still exist.
  void TearDown() override { backend_.reset(); }

  test::XvfbDisplay xvfb_;
  test::TempDir dir_;
  Engine engine_{std::make_shared<AssetDatabase>()};
  std::unique_ptr<SdlBackend> backend_;
};

TEST_P(RenderSceneSmoke, EveryRendererAndWidgetDrawsWithoutGlErrors) {
  // The name field has focus, so its caret is drawn too.
  engine_.Root().FindDeep("NameField")->GetComponent<InputField>()->OnSelect();
  backend_->Run(40);
  const GlRenderer& r = backend_->Renderer();
  EXPECT_EQ(r.GlErrorCount(), 0) << r.FirstGlError();
  const auto& s = r.LastStats();
  EXPECT_GE(s.cameras, 1);
  EXPECT_GT(s.meshes, 5);
  // Exact counts catch an item drawn twice as well as one that is missing; the others are lower
  // bounds, which leaves the scene room to grow.
  EXPECT_EQ(s.skinned, 1);
  EXPECT_EQ(s.particles, 1);
  EXPECT_EQ(s.lines, 1);
  EXPECT_GE(s.images, 5);
  EXPECT_GE(s.texts, 4);
  EXPECT_EQ(s.widgets, 4);  // slider, field, two buttons

  // Resized to landscape: the screen the game sees is the new drawable, still no errors.
  SDL_SetWindowSize(backend_->Window().Handle(), 800, 450);
  // The resize reaches the window as an event, so a few frames pass before the sizes are compared.
  backend_->Run(3);
  int w = 0, h = 0;
  backend_->Window().DrawableSize(w, h);
  EXPECT_EQ(engine_.GetDevices().screen.width, w);
  EXPECT_EQ(engine_.GetDevices().screen.height, h);
  EXPECT_EQ(r.GlErrorCount(), 0) << r.FirstGlError();
}

TEST_P(RenderSceneSmoke, ScreenCaptureWritesTheDrawnFrameAndClipsReads) {
  backend_->Run(2);
  IScreenCapture* capture = engine_.GetDevices().capture;
  ASSERT_NE(capture, nullptr);
  capture->CaptureScreenshot("screenshot.png");
  // The capture is asked for between frames; this frame gives it a picture to write before the
  // file is opened.
  backend_->Run(1);
  std::string file = dir_ / "screenshot.png";
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &n)) << "no PNG at " << file;
  int dw = 0, dh = 0;
  backend_->Window().DrawableSize(dw, dh);
  EXPECT_EQ(w, dw);
  EXPECT_EQ(h, dh);

  // Of 50 columns only the last 10 are on the screen, and rows -5 to 14 lose the five below zero,
  // which leaves 10 × 15 pixels of 4 bytes.
  RgbaImage part = capture->ReadScreenPixels(dw - 10, -5, 50, 20);  // sticks out right and below
  EXPECT_EQ(part.width, 10);
  EXPECT_EQ(part.height, 15);
  EXPECT_EQ(part.pixels.size(), 10u * 15u * 4u);
  // A region that starts past the right edge comes back empty instead of failing.
  EXPECT_EQ(capture->ReadScreenPixels(dw + 1, 0, 5, 5).width, 0);
}

// The sea behind the main camera is the scene's: drawn with its colours while it is there,
// the camera's own background once it is gone.
TEST_P(RenderSceneSmoke, TheSeaBackdropIsDrawnOnlyWhileTheSceneHasOne) {
  SceneObject* cam = engine_.Root().FindDeep("Main Camera");
  ASSERT_NE(cam, nullptr);
  auto* sea = cam->GetComponent<SeaBackdrop>();
  ASSERT_NE(sea, nullptr);
  const Color bg = cam->GetComponent<Camera>()->backgroundColor;
  IScreenCapture* capture = engine_.GetDevices().capture;
  int dw = 0, dh = 0;
  backend_->Window().DrawableSize(dw, dh);
  auto topLeft = [&] {
    // Row dh - 1 is the top one, where the sky is.
    RgbaImage px = capture->ReadScreenPixels(0, dh - 1, 1, 1);
    return std::vector<int>{px.pixels[0], px.pixels[1], px.pixels[2]};
  };
  // Allows less than 3 levels of rounding per channel: a wanted 0.9 is 229.5, so 227 to 232 pass.
  auto near = [](const std::vector<int>& got, Vec3 want) {
    return std::abs(got[0] - want.x * 255) < 3 && std::abs(got[1] - want.y * 255) < 3 &&
           std::abs(got[2] - want.z * 255) < 3;
  };
  // The sky at the top of the view, in one flat colour from the scene's component.
  sea->skyTop = sea->skyHorizon = {0.9f, 0.2f, 0.6f};
  backend_->Run(2);
  EXPECT_EQ(backend_->Renderer().LastStats().backdrops, 1);
  EXPECT_TRUE(near(topLeft(), sea->skyTop)) << topLeft()[0] << " " << topLeft()[1] << " " << topLeft()[2];

  // Only the component is switched off; the camera stays, so its own background has to fill the
  // same pixel.
  sea->SetEnabled(false);
  backend_->Run(2);
  EXPECT_EQ(backend_->Renderer().LastStats().backdrops, 0);
  EXPECT_TRUE(near(topLeft(), {bg.r, bg.g, bg.b})) << topLeft()[0] << " " << topLeft()[1] << " " << topLeft()[2];
  EXPECT_EQ(backend_->Renderer().GlErrorCount(), 0) << backend_->Renderer().FirstGlError();
}

// The browser's renderer has the GPU set up its ways of drawing before the first frame: the
// screen keeps the page's colour until then (the pixel those draws touched included), and
// the first frame is the picture a renderer without that step draws, with no GL error.
TEST_P(RenderSceneSmoke, APreparedFirstFrameShowsThePageColourThenTheSamePicture) {
  backend_->Run(1);  // every screen has started
  IScreenCapture* capture = engine_.GetDevices().capture;
  int dw = 0, dh = 0;
  backend_->Window().DrawableSize(dw, dh);
  // A second renderer working in the GL context the backend has already opened, so its output can
  // be read through the same capture.
  GlRenderer browser;
  ASSERT_TRUE(browser.Init(GetParam(), /*shadersLater=*/true));
  browser.PrepareFirstFrame({0.2f, 0.4f, 0.6f});
  // In bytes the page colour is 0.2 × 255 = 51, 0.4 × 255 = 102 and 0.6 × 255 = 153. Two opposite
  // corners and the centre are sampled.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{dw / 2, dh / 2}, std::pair{dw - 1, dh - 1}}) {
    RgbaImage px = capture->ReadScreenPixels(x, y, 1, 1);
    ASSERT_EQ(px.pixels.size(), 4u);
    EXPECT_NEAR(px.pixels[0], 51, 2) << x << "," << y;
    EXPECT_NEAR(px.pixels[1], 102, 2) << x << "," << y;
    EXPECT_NEAR(px.pixels[2], 153, 2) << x << "," << y;
  }
  // No engine frame runs between this draw and the plain renderer's, so both draw the scene in the
  // same state and any difference comes from the renderers.
  browser.Draw(engine_, dw, dh);
  const RgbaImage first = capture->ReadScreenPixels(0, 0, dw, dh);
  EXPECT_EQ(browser.GlErrorCount(), 0) << browser.FirstGlError();
  GlRenderer plain;
  ASSERT_TRUE(plain.Init(GetParam()));
  plain.Draw(engine_, dw, dh);
  const RgbaImage reference = capture->ReadScreenPixels(0, 0, dw, dh);
  ASSERT_EQ(first.pixels.size(), reference.pixels.size());
  size_t differing = 0;
  // Counts colour channels, not pixels, that are more than 2 levels apart.
  for (size_t i = 0; i < first.pixels.size(); ++i) differing += std::abs(first.pixels[i] - reference.pixels[i]) > 2;
  EXPECT_EQ(differing, 0u);
}

TEST_P(RenderSceneSmoke, BackgroundAndForegroundPauseAndResumeTheGame) {
  auto* probe = engine_.CreateObject("Probe")->AddComponent<PauseProbe>();
  // Lets the new component start before the events arrive.
  backend_->Run(1);
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&e);
  e.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
  // No frame runs after the pushes, so the pause and the resume must both have been delivered
  // while SDL_PushEvent was running, as happens with an SDL event watch.
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(engine_.Paused());
}

TEST_P(RenderSceneSmoke, TextInputIsOnOnlyWhileAFieldHasTheFocus) {
  auto* field = engine_.Root().FindDeep("NameField")->GetComponent<InputField>();
  backend_->Run(1);
  EXPECT_FALSE(SDL_IsTextInputActive());
  UiEvents::Focus(field);
  // Text input follows the focus when a frame runs, not at the call, so each change is followed by
  // one frame before the check.
  backend_->Run(1);
  EXPECT_TRUE(SDL_IsTextInputActive());
  UiEvents::ClearFocus(field);
  backend_->Run(1);
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_P(RenderSceneSmoke, TappingAFieldTakesTheKeyboardFocusFromAnotherWindow) {
  auto* field = engine_.Root().FindDeep("NameField")->GetComponent<InputField>();
  SDL_Window* other = SDL_CreateWindow("other", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
  ASSERT_NE(other, nullptr) << SDL_GetError();
  auto settle = [&](SDL_Window* expected) {
    // Focus moves through the X server and comes back as an event, so this keeps running frames,
    // for 50 rounds at most.
    for (int i = 0; i < 50 && SDL_GetKeyboardFocus() != expected; ++i) {
      SDL_Delay(10);
      backend_->Run(1);
    }
  };
  SDL_SetWindowInputFocus(other);
  settle(other);
  // Without this precondition the final check could pass simply because the game's window had
  // never lost the focus.
  ASSERT_EQ(SDL_GetKeyboardFocus(), other) << "the other window never got the focus";
  UiEvents::Focus(field);
  settle(backend_->Window().Handle());
  EXPECT_EQ(SDL_GetKeyboardFocus(), backend_->Window().Handle()) << "typed text would go to the other window";
  UiEvents::ClearFocus(field);
  SDL_DestroyWindow(other);
}

// The name function makes the two runs show up as DesktopGl and Gles instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(DesktopAndGles, RenderSceneSmoke, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Gles" : "DesktopGl"; });

}  // namespace
}  // namespace tp
