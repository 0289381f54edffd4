/*
 * Checks the camera's geometry against numbers worked out by hand, on a headless portrait screen
 * of 720 x 1280. The fixture supplies the engine, the screen and a helper that places a camera;
 * the parameterised tests run over tables of taps, views and camera sets, and the others change
 * the screen size or the scene themselves. Points go from world to screen and back, and through
 * the matrices, and the answers must agree. The rest covers the minimum aspect, the choice of main
 * camera and the screen box that an object covers.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "TestLayers.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenBounds.h"

namespace tp {
namespace {

// The tangent of 30 degrees, half of the 60 degree field of view used below. At distance d the
// view reaches d * kTan30 above and below its centre, so 5.77 units at a distance of 10.
constexpr float kTan30 = 0.57735027f;

class CameraScene : public ::testing::Test {
 protected:
  // The platform is built from the engine, so the engine must be declared first: members are
  // constructed in the order they are declared.
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform{engine};  // a 720 x 1280 portrait screen

  void SetUp() override { test::TestLayers::Register(); }

  // The camera belongs to its scene object, so the pointer is good only while the engine keeps
  // that object. A turn of {0, 90, 0} looks along +x, and no turn looks along +z.
  Camera* MakeCamera(const char* name, Vec3 at, Vec3 euler) {
    SceneObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
};

// One touch and the point it must hit. For example, (540, 960) lies halfway from the centre to the
// right and top edges, so y is 5 * 0.577 = 2.89 and z is -2.89 * 0.5625 = -1.62.
struct DrawCase {
  const char* name;
  Vec3 camera;
  Vec2 screen;
  float y, z;  // where the ray meets the drawing surface at x = -5
};

// The level camera at x = -15 looks along +x: screen right is -z, screen up is +y, and the
// surface is 10 units away. Half the view's height there is 10 tan 30; its width is 9/16 of that.
const DrawCase kDraws[] = {
    {"Centre", {-15, 0, 0}, {360, 640}, 0, 0},
    {"RightEdge", {-15, 0, 0}, {720, 640}, 0, -10 * kTan30 * 0.5625f},
    {"LeftEdge", {-15, 0, 0}, {0, 640}, 0, 10 * kTan30 * 0.5625f},
    {"Top", {-15, 0, 0}, {360, 1280}, 10 * kTan30, 0},
    {"UpperRightQuarter", {-15, 0, 0}, {540, 960}, 5 * kTan30, -5 * kTan30 * 0.5625f},
    {"RaisedCamera", {-15, 3, 2}, {360, 0}, 3 - 10 * kTan30, 2},
};

class CameraDrawingRay : public CameraScene, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(CameraDrawingRay, HitsTheSurfaceUnderTheFinger) {
  const DrawCase& c = GetParam();
  Camera* cam = MakeCamera("MainCamera_GamePlay", c.camera, {0, 90, 0});
  cam->fieldOfView = 60;
  SceneObject* surface = engine.CreateObject("ColliderCube");
  surface->SetLayer(test::TestLayers::Pieces);
  surface->GetTransform().SetPosition({-4.5f, 0, 0});
  auto* box = surface->AddComponent<BoxCollider>();
  box->size = {1, 40, 40};  // front face at x = -5
  // The surface is a trigger, so the ray must report triggers as well as solid colliders.
  box->isTrigger = true;
  // Something nearer on another layer must not get in the way of the drawing ray.
  engine.CreateObject("Glass")->AddComponent<BoxCollider>()->size = {0.1f, 100, 100};
  engine.Find("Glass")->GetTransform().SetPosition({-8, 0, 0});

  RaycastHit hit;
  // The mask is made from the layer's name, while the surface was put on it by the constant
  // Pieces; the two must mean the same layer. Glass, 7 units away, would otherwise be hit before
  // the surface at 10.
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(c.screen), hit, 10000, Layers::Mask({"Test Pieces"})));
  EXPECT_EQ(hit.collider->Name(), "ColliderCube");
  EXPECT_NEAR(hit.point.x, -5, 1e-4f);
  EXPECT_NEAR(hit.point.y, c.y, 1e-3f);
  EXPECT_NEAR(hit.point.z, c.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Points, CameraDrawingRay, ::testing::ValuesIn(kDraws),
                         [](const auto& p) { return std::string(p.param.name); });

// One way of setting up a camera. The rect is x, y, width and height as fractions of the screen,
// so {0.5, 0, 0.5, 0.5} is the 360 x 640 pixels at the lower right. A minAspect of 0 never widens
// the view, since no aspect is below it.
struct ViewCase {
  const char* name;
  bool orthographic;
  Vec4 rect;
  Vec3 euler;
  float minAspect = 0;
};

// In the last two cases the viewport is 360 x 1280, an aspect of 0.28125. That is half the minimum
// of 0.5625, so the view has to grow to twice its height.
const ViewCase kViews[] = {
    {"Perspective", false, {0, 0, 1, 1}, {0, 90, 0}},
    {"PerspectiveTilted", false, {0, 0, 1, 1}, {20, 70, 10}},
    {"PerspectiveLowerRightViewport", false, {0.5f, 0, 0.5f, 0.5f}, {0, 90, 0}},
    {"Orthographic", true, {0, 0, 1, 1}, {0, 90, 0}},
    {"OrthographicViewport", true, {0.25f, 0.1f, 0.5f, 0.8f}, {0, 0, 0}},
    // Narrower than the minimum aspect: the view is widened.
    {"PerspectiveNarrowViewportWidened", false, {0, 0, 0.5f, 1}, {20, 70, 10}, 0.5625f},
    {"OrthographicNarrowViewportWidened", true, {0.5f, 0, 0.5f, 1}, {0, 90, 0}, 0.5625f},
};

class CameraViews : public CameraScene, public ::testing::WithParamInterface<ViewCase> {
 protected:
  Camera* cam = nullptr;
  // This replaces the SetUp of CameraScene, so it does not register the test layers; the tests on
  // this fixture use none.
  void SetUp() override {
    const ViewCase& c = GetParam();
    cam = MakeCamera("Cam", {-15, 1, 2}, c.euler);
    cam->orthographic = c.orthographic;
    cam->orthographicSize = 6;
    cam->rect = c.rect;
    cam->minAspect = c.minAspect;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 200;
  }
  static constexpr Vec3 kPoints[] = {{-5, 0, 0}, {-5, 2, -1}, {-9, -3, 4.5f}, {10, 4, 3}};
  // Gives the point at this distance along the view direction, which must land in the middle of
  // the viewport whatever the tilt, rect or projection.
  Vec3 Ahead(float distance) const { return cam->GetTransform().Position() + cam->GetTransform().Forward() * distance; }
};

TEST_P(CameraViews, ScreenPointsAndRaysAgree) {
  for (Vec3 world : kPoints) {
    // A point behind the camera has no meaningful pixel and is left out. The camera that is not
    // turned looks along +z from z = 2, so the points at z = 0 and z = -1 are skipped there and
    // the other two remain.
    if (cam->WorldToScreenPoint(world).z <= 0) continue;
    Vec3 s = cam->WorldToScreenPoint(world);
    Ray ray = cam->ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    Vec3 toPoint = world - ray.origin;
    // The ray has unit length, so this is how far along it the point lies. Taking that stretch
    // away from toPoint leaves the sideways distance from the ray, which must be zero.
    float along = glm::dot(toPoint, ray.direction);
    EXPECT_GT(along, 0);
    EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 1e-3f) << "the ray misses its own point";
    // The z of a screen point is its depth, which is what lets the pixel be turned back into a
    // single world point.
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f);
  }
  // The middle of the viewport looks straight ahead.
  Vec4 r = cam->PixelRect();
  Vec3 mid = cam->WorldToScreenPoint(Ahead(7));
  EXPECT_NEAR(mid.x, r.x + r.z / 2, 1e-2f);
  EXPECT_NEAR(mid.y, r.y + r.w / 2, 1e-2f);
  // Depth is measured from the camera's position, not from its near plane, in both projections.
  EXPECT_NEAR(mid.z, 7, 1e-4f);
}

TEST_P(CameraViews, MatricesGiveTheSamePixelsAndGlDepth) {
  Mat4 pv = cam->ProjectionMatrix() * cam->ViewMatrix();
  Vec4 r = cam->PixelRect();
  for (Vec3 world : kPoints) {
    if (cam->WorldToScreenPoint(world).z <= 0) continue;
    Vec4 clip = pv * Vec4(world, 1);
    // Dividing by w brings the visible range to -1..1. The checks below stretch that over the
    // viewport: -1 falls on r.x and +1 on r.x + r.z.
    Vec3 ndc = Vec3(clip) / clip.w;
    Vec3 s = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(r.x + (ndc.x + 1) * 0.5f * r.z, s.x, 1e-2f);
    EXPECT_NEAR(r.y + (ndc.y + 1) * 0.5f * r.w, s.y, 1e-2f);
  }
  auto depth = [&](float d) {
    Vec4 clip = pv * Vec4(Ahead(d), 1);
    return clip.z / clip.w;
  };
  // The near plane maps to -1 and the far plane to +1, the depth range of OpenGL.
  EXPECT_NEAR(depth(cam->nearClipPlane), -1.0f, 1e-4f);
  EXPECT_NEAR(depth(cam->farClipPlane), 1.0f, 1e-3f);
  EXPECT_LT(depth(10), depth(20)) << "farther must be deeper";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CameraViews, ::testing::ValuesIn(kViews),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CameraScene, OrthographicRaysAreParallelAndSpanTheSize) {
  Camera* ui = MakeCamera("MainCamera_UI", {0, 0, -10}, {0, 0, 0});
  ui->orthographic = true;
  ui->orthographicSize = 5;
  Ray corner = ui->ScreenPointToRay(Vec2(720, 1280));
  EXPECT_NEAR(corner.direction.z, 1.0f, 1e-6f);
  // The size is half the view's height, so the top right pixel lies 5 up and 5 * 0.5625 = 2.81 to
  // the right. The ray starts on the near plane there, not at the camera.
  EXPECT_NEAR(corner.origin.x, 5 * 0.5625f, 1e-4f);
  EXPECT_NEAR(corner.origin.y, 5, 1e-4f);
  EXPECT_NEAR(corner.origin.z, -10 + ui->nearClipPlane, 1e-4f);
}

TEST_F(CameraScene, AspectFollowsTheScreen) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(cam->Aspect(), 720.0f / 1280.0f, 1e-6f);
  // The screen changes after the camera is made and nothing tells the camera, so it must read the
  // size anew at each call.
  engine.GetDevices().screen = {1280, 720};
  EXPECT_NEAR(cam->Aspect(), 1280.0f / 720.0f, 1e-6f);
  cam->rect = {0, 0, 0.5f, 1};
  EXPECT_EQ(cam->PixelRect(), Vec4(0, 0, 640, 720));
}

// A screen narrower than the camera's minimum aspect still shows that aspect's width, with more
// above and below; a wider one is untouched.
TEST_F(CameraScene, AMinimumAspectKeepsTheWidthOnNarrowerScreens) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    engine.GetDevices().screen = {720, 1280};
    Camera* cam = MakeCamera("MainCamera_GamePlay", {-15, 0, 0}, {0, 90, 0});
    cam->fieldOfView = 60;
    cam->orthographic = orthographic;
    // Half the height at a distance of 10 is 5.77 in both projections, so the same expected pixels
    // serve both passes of the loop.
    cam->orthographicSize = 10 * kTan30;  // the same picture as the perspective at x = -5
    cam->minAspect = 0.5625f;
    const float halfHeight = 10 * kTan30, halfWidth = halfHeight * 0.5625f;
    const Vec3 leftEdge(-5, 0, halfWidth), top(-5, halfHeight, 0);
    EXPECT_NEAR(cam->WorldToScreenPoint(leftEdge).x, 0, 1e-2f);
    EXPECT_NEAR(cam->WorldToScreenPoint(top).y, 1280, 1e-2f);

    engine.GetDevices().screen = {540, 1280};  // a taller phone
    EXPECT_NEAR(cam->WorldToScreenPoint(leftEdge).x, 0, 1e-2f) << "the sides were cropped";
    // The aspect is now 540 / 1280 = 0.4219, so the view grows by 0.5625 / 0.4219 = 1.333. A point
    // that was at the top edge moves down to 640 + 480 = 1120.
    const float widened = 0.5625f / (540.0f / 1280.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint(top).y, 640 + 640 / widened, 1e-2f);
    EXPECT_NEAR(cam->ScreenToWorldPoint({0, 640, 10}).z, halfWidth, 1e-3f);

    engine.GetDevices().screen = {1280, 720};  // wider: the field of view holds
    EXPECT_NEAR(cam->WorldToScreenPoint(top).y, 720, 1e-2f);
    // Clears the scene so that the second pass starts without the first pass's camera.
    engine.DestroyAllImmediate();
  }
}

struct MainCase {
  const char* name;
  struct Cam {
    bool isMain;
    float depth;
    bool enabled;
  } cams[3];
  int expected;  // index, -1: none
};

// Only enabled cameras count. Among those marked main the greatest depth wins, and the earliest
// made if depths are equal. With none marked, the first enabled one is taken whatever its depth:
// in the third case depth -1 at index 1 beats depth 3 at index 2.
const MainCase kMains[] = {
    {"TaggedHighestDepth", {{true, 0, true}, {false, 5, true}, {true, 2, true}}, 2},
    {"TaggedButDisabledIsSkipped", {{false, 0, true}, {true, 1, false}, {false, 3, true}}, 0},
    {"NoneTaggedFirstEnabled", {{false, 0, false}, {false, -1, true}, {false, 3, true}}, 1},
    {"EqualDepthFirstMade", {{true, 1, true}, {true, 1, true}, {false, 0, true}}, 0},
    {"NoneEnabled", {{true, 0, false}, {false, 0, false}, {false, 0, false}}, -1},
};

class CameraMain : public CameraScene, public ::testing::WithParamInterface<MainCase> {};

TEST_P(CameraMain, PicksTheRightCamera) {
  Camera* made[3];
  for (int i = 0; i < 3; ++i) {
    made[i] = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    made[i]->isMain = GetParam().cams[i].isMain;
    made[i]->depth = GetParam().cams[i].depth;
    made[i]->SetEnabled(GetParam().cams[i].enabled);
  }
  EXPECT_EQ(Camera::Main(), GetParam().expected < 0 ? nullptr : made[GetParam().expected]);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraMain, ::testing::ValuesIn(kMains),
                         [](const auto& p) { return std::string(p.param.name); });

// What a box covers on the screen: the level camera at x = -15 looking along +x, a box 1 deep,
// 2 high and 1 wide at x = -5. Its near face (9.5 units away) is the widest:
// y = 640 +- 640 / (9.5 tan 30), x = 360 +- 0.5 * 360 / (9.5 tan 30 * 9 / 16).
TEST_F(CameraScene, ProjectedBoundsCoverTheBoxAsSeenAndLeaveOutHiddenAndBehindParts) {
  Camera* cam = MakeCamera("MainCamera_GamePlay", {-15, 0, 0}, {0, 90, 0});
  cam->fieldOfView = 60;
  SceneObject* boat = engine.CreateObject("Boat");
  SceneObject* hull = engine.CreateObject("Hull", boat);
  hull->GetTransform().SetPosition({-5, 0, 0});
  hull->GetTransform().SetLocalScale({1, 2, 1});
  hull->AddComponent<MeshRenderer>()->shape = MeshShape::Box;
  // Neither a hidden part nor one behind the camera counts.
  SceneObject* hidden = engine.CreateObject("Hidden", boat);
  // The centre of this part alone would appear near y = 1083, so counting it would push the top of
  // the box far above the expected 756.7.
  hidden->GetTransform().SetPosition({-5, 4, 0});
  hidden->AddComponent<MeshRenderer>();
  hidden->SetActive(false);
  SceneObject* behind = engine.CreateObject("Behind", boat);
  behind->GetTransform().SetPosition({-20, 0, 0});
  behind->AddComponent<MeshRenderer>();

  // Boat has no renderer of its own, so the box comes from its children, and only Hull may
  // contribute.
  const ScreenBox b = ProjectedBounds(*cam, *boat);
  ASSERT_FALSE(b.empty);
  EXPECT_NEAR(b.min.x, 301.7f, 0.2f);
  EXPECT_NEAR(b.max.x, 418.3f, 0.2f);
  EXPECT_NEAR(b.min.y, 523.3f, 0.2f);
  EXPECT_NEAR(b.max.y, 756.7f, 0.2f);
  // With nothing in view the result is marked empty rather than being a box at some made-up place.
  EXPECT_TRUE(ProjectedBounds(*cam, *behind).empty);
  EXPECT_TRUE(ProjectedBounds(*cam, *hidden).empty);

  // Boxes that only touch do not overlap; grown, they do.
  ScreenBox left, right;
  left.Add({0, 0});
  left.Add({10, 10});
  right.Add({10, 5});
  right.Add({20, 8});
  // The two boxes share only the edge x = 10. Growing the left one by 1 takes it to 11, past that
  // edge.
  EXPECT_FALSE(left.Overlaps(right));
  EXPECT_TRUE(left.Grown(1).Overlaps(right));
  EXPECT_FALSE(left.Overlaps(ScreenBox{}));
}

}  // namespace
}  // namespace tp
