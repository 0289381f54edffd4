// The desktop backend's frame policy: menus rest until touched, a hidden window shows nothing,
// and the frame-time log keeps a bounded window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/ProgramRun.h"
#include "XvfbDisplay.h"
#include "app/App.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/sdl/SdlBackend.h"

namespace tp {
namespace {

// Runs the demo scene in a real SDL window on a private X display. Each test fills in its own
// options and passes them to Open, which adds the settings they share.
class BackendFramePolicy : public ::testing::Test {
 protected:
  void Open(SdlBackendOptions o) {
    if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(xvfb_.Start()) << xvfb_.Problem();
    // The environment has to be set before the backend opens, since SDL picks its video driver and
    // display from it.
    setenv("DISPLAY", xvfb_.Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    o.dataDir = dir_.Path();
    o.desktopServices = false;
    o.pauseOnFocusLoss = false;
    backend_ = std::make_unique<SdlBackend>(engine_, o);
    Status s = backend_->Open();
    ASSERT_TRUE(s) << s.ErrorMessage();
    engine_.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    RegisterAllTypes();
    App::BuildDemoScene(engine_);
  }
  // Closes the backend while the engine and the display it was opened on still exist.
  void TearDown() override { backend_.reset(); }
  // Frames until the window's own events have arrived (X11 sends them after the request).
  void RunUntil(bool visible) {
    // Frame is what takes in the window events, so the wait has to run frames; it gives up after
    // 200.
    for (int i = 0; i < 200 && backend_->Visible() != visible; ++i) backend_->Frame();
    ASSERT_EQ(backend_->Visible(), visible);
  }

  test::XvfbDisplay xvfb_;
  test::TempDir dir_;
  Engine engine_{std::make_shared<AssetDatabase>()};
  std::unique_ptr<SdlBackend> backend_;
};

TEST_F(BackendFramePolicy, AHiddenWindowStepsTheGameButShowsNoFrame) {
  SdlBackendOptions o;
  o.limitFrameRate = false;
  o.fixedStep = 1.0f / 60.0f;
  Open(o);
  backend_->Run(2);
  EXPECT_EQ(backend_->FramesPresented(), 2u);
  SDL_HideWindow(backend_->Window().Handle());
  RunUntil(false);
  // Read only after RunUntil, which runs an unknown number of frames, so the five below are
  // measured from a known point.
  const uint64_t presented = backend_->FramesPresented();
  const uint64_t stepped = engine_.FrameCount();
  backend_->Run(5);
  EXPECT_EQ(backend_->FramesPresented(), presented);
  EXPECT_EQ(engine_.FrameCount(), stepped + 5);
  SDL_ShowWindow(backend_->Window().Handle());
  RunUntil(true);
  const uint64_t shown = backend_->FramesPresented();
  backend_->Run(2);
  EXPECT_EQ(backend_->FramesPresented(), shown + 2);
}

TEST_F(BackendFramePolicy, AMenuRestsUntilInputAndAHiddenWindowRestsToo) {
  SdlBackendOptions o;
  o.window.vsync = false;
  o.restAfterInputS = 0.5f;
  Open(o);
  bool menu = true;
  // Captures menu by reference, so changing the variable later switches the policy in the middle
  // of the test.
  backend_->restful = [&] { return menu; };
  backend_->Run(1);
  // The window's opening may move the pointer: wait out the time after input.
  SDL_Delay(600);
  // 600 ms is longer than the 0.5 s rest delay, but events still queued would count as new input
  // on the next frame and restart it.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  backend_->Run(1);
  EXPECT_TRUE(backend_->Rested());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_a;
  ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  backend_->Run(2);  // a pushed event may come out of the queue a frame later
  EXPECT_FALSE(backend_->Rested()) << "input wakes the menu";
  menu = false;
  // Waits out the key press again, so staying awake can only come from menu being false.
  SDL_Delay(600);
  backend_->Run(1);
  EXPECT_FALSE(backend_->Rested()) << "play never rests";
  // menu is still false here, so this rest comes from the hidden window alone.
  SDL_HideWindow(backend_->Window().Handle());
  RunUntil(false);
  backend_->Run(1);
  EXPECT_TRUE(backend_->Rested()) << "nobody sees a hidden window";
}

TEST_F(BackendFramePolicy, FrameTimesKeepTheMostRecentWindow) {
  SdlBackendOptions o;
  o.limitFrameRate = false;
  o.frameTimeWindow = 8;
  Open(o);
  // Below the limit of 8 each frame has its entry; after 3 + 20 = 23 frames only 8 remain.
  backend_->Run(3);
  EXPECT_EQ(backend_->FrameTimesMs().size(), 3u);
  backend_->Run(20);
  const std::vector<double> times = backend_->FrameTimesMs();
  ASSERT_EQ(times.size(), 8u);
  for (double t : times) EXPECT_GE(t, 0.0);
}

}  // namespace
}  // namespace tp
