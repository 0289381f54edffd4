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
#include "platform/core/SceneObject.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "profile/UserProfile.h"
#include "hazards/RotateAround.h"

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

// This process's windows go to a fresh Xvfb; empty, or why it could not start.
std::string OnXvfb(test::XvfbDisplay& xvfb) {
  UserProfile::ResetClassMembers();
  return xvfb.StartForThisProcess();
}

// A window that rests at once and quickly: no services, no vsync, a fixed step.
SdlBackendOptions QuickRest(const std::string& dataDir) {
  SdlBackendOptions o;
  o.dataDir = dataDir;
  o.desktopServices = false;
  o.pauseOnFocusLoss = false;
  o.window.vsync = false;
  o.fixedStep = 1.0f / 60.0f;
  o.restFps = 30;
  return o;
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
  ASSERT_EQ(OnXvfb(xvfb_), "");
  if (!GetParam().partsOfTheBackBuffer) setenv("TIDEPATH_NO_PART_PRESENT", "1", 1);
  SdlBackendOptions o = QuickRest(dir_.Path());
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

// Left alone a little longer, the start screen's scenery (the swimmer's idle, the boat's
// bob and wheel, the star) settles and only the waves go on: frames come less often and
// draw just the band of the sea. Any input brings the full motion and rate back at once.
class RestingScenery : public ::testing::Test {
 protected:
  void TearDown() override { backend_.reset(); }
  // Each active animator's time into its clip, and each turning wheel's rotation.
  std::vector<float> Poses() {
    std::vector<Animator*> animators;
    scene_->GetComponentsInChildren(animators, true);
    std::vector<RotateAround*> wheels;
    scene_->GetComponentsInChildren(wheels, true);
    std::vector<float> out;
    for (Animator* a : animators)
      if (a->IsActiveAndEnabled()) out.push_back(a->StateTime());
    for (RotateAround* w : wheels) {
      if (!w->IsActiveAndEnabled()) continue;
      const Quat q = w->GetTransform().LocalRotation();
      out.insert(out.end(), {q.w, q.x, q.y, q.z});
    }
    return out;
  }
  test::XvfbDisplay xvfb_;
  test::TempDir dir_;
  Engine engine_{std::make_shared<AssetDatabase>()};
  std::unique_ptr<SdlBackend> backend_;
  SceneObject* scene_ = nullptr;
};

TEST_F(RestingScenery, SettlesToTheSeaAloneAndWakesAtOnce) {
  if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  ASSERT_EQ(OnXvfb(xvfb_), "");
  SdlBackendOptions o = QuickRest(dir_.Path());
  o.calmFps = 20;  // calm, but quick to run
  o.restAfterInputS = 0.5f;
  o.calmAfterS = 0.5f;
  o.calmEaseS = 0.3f;
  backend_ = std::make_unique<SdlBackend>(engine_, o);
  ASSERT_TRUE(backend_->Open());
  engine_.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
  RegisterAllTypes();
  Result<SceneObject*> scene = Prefabs::Instantiate("Scenes/Main");
  ASSERT_TRUE(scene);
  scene_ = scene.Value();
  // Awake until the level behind the start screen has come in.
  bool rest = false;
  backend_->restful = [&rest] { return rest; };
  backend_->Run(30);
  // The window's opening may move the pointer: wait out the time after input.
  SDL_Delay(600);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  rest = true;

  // At first the scenery moves at rest too.
  backend_->Run(2);
  const std::vector<float> moving = Poses();
  ASSERT_FALSE(moving.empty());
  backend_->Run(2);
  EXPECT_TRUE(backend_->Rested());
  EXPECT_FALSE(backend_->Calm());
  EXPECT_NE(Poses(), moving) << "the scenery idles while the rest is new";

  for (int i = 0; i < 200 && !backend_->Calm(); ++i) backend_->Frame();
  ASSERT_TRUE(backend_->Calm()) << "the scenery never settled";
  EXPECT_EQ(engine_.SceneryPace(), 0.0f);
  GlRenderer& r = backend_->Renderer();
  int w = 0, h = 0;
  backend_->Window().DrawableSize(w, h);
  const std::vector<float> held = Poses();
  const GlRenderer::RestStats before = r.Resting();
  backend_->Run(6);
  EXPECT_EQ(Poses(), held) << "settled scenery holds its pose";
  EXPECT_TRUE(backend_->Calm());
  // Only the band of the waves is drawn again: far less than the swimmer, boat and star too.
  const uint64_t frames = r.Resting().frames - before.frames;
  ASSERT_EQ(frames, 6u);
  EXPECT_EQ(r.Resting().whole, before.whole);
  EXPECT_LE(r.Resting().pixels - before.pixels, static_cast<int64_t>(frames) * w * h / 10);
  EXPECT_GT(r.Resting().pixels - before.pixels, 0) << "the waves still move";
  // Still the picture a whole frame draws.
  const std::vector<uint8_t> kept = ReadPixels(GL_BACK, w, h);
  r.SetResting(false);
  r.Draw(engine_, w, h);
  EXPECT_LE(LargestDifference(kept, ReadPixels(GL_BACK, w, h)), 4);

  // Something else changing on its own (a text here) keeps the resting rate while it does.
  std::vector<Text*> texts;
  scene_->GetComponentsInChildren(texts);
  ASSERT_FALSE(texts.empty());
  texts.front()->text += "!";
  backend_->Frame();
  EXPECT_TRUE(backend_->Rested());
  EXPECT_FALSE(backend_->Calm()) << "a change beside the waves";
  backend_->Frame();
  EXPECT_TRUE(backend_->Calm()) << "only the waves again";

  // The pointer moves over the window: full pace and full rate in the frame it arrives in (a
  // pushed event may come out of the queue a frame later).
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.windowID = SDL_GetWindowID(backend_->Window().Handle());
  move.motion.x = w / 2;
  move.motion.y = h / 2;
  ASSERT_EQ(SDL_PushEvent(&move), 1) << SDL_GetError();
  backend_->Frame();
  if (backend_->Rested()) backend_->Frame();
  EXPECT_EQ(engine_.SceneryPace(), 1.0f);
  EXPECT_FALSE(backend_->Calm());
  EXPECT_FALSE(backend_->Rested()) << "input wakes the screen";
  const std::vector<float> woken = Poses();
  backend_->Frame();
  EXPECT_NE(Poses(), woken) << "the scenery moves again";
}

}  // namespace
}  // namespace tp
