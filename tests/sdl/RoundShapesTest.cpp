// Spheres and capsules are drawn with fewer triangles the smaller they are on screen, but never
// so few that their outline strays half a pixel from the curve.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "XvfbDisplay.h"
#include "platform/core/Engine.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "support/ProgramRun.h"

namespace tp {
namespace {

TEST(RoundShapes, EachVersionKeepsItsOutlineWithinHalfAPixelUpToItsSize) {
  const double pi = std::acos(-1.0);
  float below = 0;
  for (const GlRenderer::RoundLevel& l : GlRenderer::kRoundLevels) {
    SCOPED_TRACE(::testing::Message() << l.segments << " segments, " << l.rings << " rings");
    EXPECT_GT(l.upTo, below);  // coarsest first
    below = l.upTo;
    // A chord across the angle `a` lies r (1 - cos(a / 2)) inside the circle at its middle.
    EXPECT_LE(l.upTo * (1 - std::cos(pi / l.segments)), 0.5);   // round the axis
    EXPECT_LE(l.upTo * (1 - std::cos(pi / 2 / l.rings)), 0.5);  // pole to pole
    EXPECT_EQ(l.rings % 2, 0) << "a capsule splits its rings between two caps";
  }
}

TEST(RoundShapes, AreMeasuredByTheRadiusOfTheirCurveNotTheirLength) {
  // 60 degrees high over 720 pixels: a focal length of 1.732, so 623.5 pixels per unit at w 1.
  const Mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 150.0f);
  const Mat4 sphere = glm::translate(Mat4(1), Vec3(3, -2, 10));
  struct Case {
    const char* what;
    Mat4 model;
    float w, pixels;
  };
  const Case cases[] = {
      {"a shape of width 1, 10 away", sphere, 10, 31.18f},
      {"twice as far", sphere, 20, 15.59f},
      {"stretched 3 times along one axis", glm::scale(sphere, Vec3(1, 3, 1)), 10, 93.53f},
      {"turned and halved", glm::scale(glm::rotate(sphere, 1.0f, Vec3(0, 0, 1)), Vec3(0.5f)), 10, 15.59f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GlRenderer::RoundPixels(c.model, projection, c.w, 720), c.pixels, 0.01f) << c.what;
}

class RoundShapesDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::XvfbDisplay::XvfbPath().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    ASSERT_TRUE(xvfb_.Start()) << xvfb_.Problem();
    setenv("DISPLAY", xvfb_.Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    SdlBackendOptions o;
    o.dataDir = dir_.Path();
    o.desktopServices = false;
    o.limitFrameRate = false;
    o.pauseOnFocusLoss = false;
    backend_ = std::make_unique<SdlBackend>(engine_, o);
    Status s = backend_->Open();
    ASSERT_TRUE(s) << s.ErrorMessage();
  }
  void TearDown() override { backend_.reset(); }

  test::XvfbDisplay xvfb_;
  test::TempDir dir_;
  Engine engine_{std::make_shared<AssetDatabase>()};
  std::unique_ptr<SdlBackend> backend_;
};

TEST_F(RoundShapesDrawn, TakeTheVersionOfTheirCurvesSizeOnScreen) {
  // Looking along +x, 60 degrees high over 960 pixels: a width of 1 is 415.7 / x pixels round.
  SceneObject* cam = engine_.CreateObject("Camera");
  cam->GetTransform().SetEulerAngles({0, 90, 0});
  auto* c = cam->AddComponent<Camera>();
  c->isMain = true;
  c->fieldOfView = 60;
  c->clearFlags = CameraClearFlags::SolidColor;
  // Each mesh drawn whole on its own, so its triangles are counted as they are.
  backend_->Renderer().SetPlainMeshes(false);
  backend_->Run(1);
  const int64_t empty = backend_->Renderer().LastStats().triangles;
  struct Case {
    const char* what;
    MeshShape shape;
    float x;
    int64_t triangles;
  };
  const Case cases[] = {
      {"a sphere 10.4 pixels round: 12 segments, 8 rings", MeshShape::Sphere, 40, 192},
      // Counted by its length it would take the next version up (352).
      {"a capsule as wide: the same, with its two caps", MeshShape::Capsule, 40, 216},
      {"a sphere 41.6 pixels round: 24 segments, 12 rings", MeshShape::Sphere, 10, 576},
      {"a cone 10.4 pixels round: 12 segments round its side and its base", MeshShape::Cone, 40, 36},
      {"a sphere 83 pixels round: the full mesh", MeshShape::Sphere, 5, 768},
  };
  for (const Case& k : cases) {
    SceneObject* o = engine_.CreateObject(k.what);
    o->GetTransform().SetPosition({k.x, 0, 0});
    o->AddComponent<MeshRenderer>()->shape = k.shape;
    backend_->Run(1);
    EXPECT_EQ(backend_->Renderer().LastStats().triangles - empty, k.triangles) << k.what;
    o->SetActive(false);
  }
}

}  // namespace
}  // namespace tp
