#include <cmath>

#include "PhysicsTestScene.h"
#include "TestLayers.h"

namespace tp::test {
namespace {

constexpr float kInf = Physics::Infinity;

// Along +x from the origin: a capsule at 12, a trigger box at 9, a box at 6, a sphere at 3,
// made out of order so that the nearest is not simply the first or the last one made.
class PhysicsRaycast : public PhysicsScene {
 protected:
  void SetUp() override {
    Make("Capsule", CapsuleSpec(0.25f, 2, {0, 0, 0}, 2), {12, 0, 0}, false)->SetLayer(TestLayers::Creatures);
    Make("Box", BoxSpec({1, 1, 1}), {6, 0, 0}, false)->SetLayer(TestLayers::Pieces);
    Make("Sphere", SphereSpec(0.5f), {3, 0, 0}, false)->SetLayer(Layers::Default);
    Make("Trigger", BoxSpec({1, 1, 1}), {9, 0, 0}, true)->SetLayer(Layers::Water);
  }
};

struct RayCase {
  const char* name;
  uint32_t mask;
  float maxDistance;
  const char* expected;  // null: no hit
  float distance;
};

const RayCase kRays[] = {
    {"NearestOfAll", Layers::Everything, kInf, "Sphere", 2.5f},
    {"MaskSkipsNearer", 1u << TestLayers::Pieces, kInf, "Box", 5.5f},
    {"TriggersAreHit", 1u << Layers::Water, kInf, "Trigger", 8.5f},
    {"Capsule", 1u << TestLayers::Creatures, kInf, "Capsule", 11.75f},
    {"TwoLayersNearestWins", (1u << TestLayers::Creatures) | (1u << Layers::Water), kInf, "Trigger", 8.5f},
    {"LimitShortOfIt", 1u << TestLayers::Pieces, 5.4f, nullptr, 0},
    {"LimitReachesIt", 1u << TestLayers::Pieces, 5.5f, "Box", 5.5f},
    {"LimitStopsBeforeAll", Layers::Everything, 2.0f, nullptr, 0},
    {"EmptyMask", 0, kInf, nullptr, 0},
    {"NegativeLimit", Layers::Everything, -1.0f, nullptr, 0},
};

class PhysicsRaycastTable : public PhysicsRaycast, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycastTable, HonoursMaskAndDistanceAndReturnsTheNearest) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  bool got = Physics::Raycast({0, 0, 0}, {2, 0, 0}, hit, c.maxDistance, c.mask);  // direction need not be unit
  ASSERT_EQ(got, c.expected != nullptr);
  if (!c.expected) return;
  EXPECT_EQ(hit.collider->Name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsRaycastTable, ::testing::ValuesIn(kRays),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsRaycast, DefaultLayersLeaveOutIgnoreRaycast) {
  engine.Find("Sphere")->SetLayer(Layers::IgnoreRaycast);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->Name(), "Box");
}

TEST_F(PhysicsRaycast, InactiveDisabledAndInsideCollidersAreNotHit) {
  engine.Find("Sphere")->SetActive(false);
  engine.Find("Box")->GetComponent<Collider>()->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->Name(), "Trigger");
  // From inside the trigger box the ray leaves it unreported and meets the capsule.
  ASSERT_TRUE(Physics::Raycast({9, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->Name(), "Capsule");
  EXPECT_NEAR(hit.distance, 2.75f, 1e-4f);
}

TEST_F(PhysicsRaycast, RotatedAndScaledShapesAreHitWhereTheyAre) {
  SceneObject* tilted = Make("Tilted", BoxSpec({1, 1, 1}, {0, 0, 45}), {0, 5, 0}, false);
  tilted->GetTransform().SetLocalScale({2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
  EXPECT_EQ(hit.collider->Name(), "Tilted");
  EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-4f);  // the lower corner of a box of side 2 at 45 degrees
  EXPECT_NEAR(hit.normal.y, -std::sqrt(0.5f), 1e-4f);
}

TEST_F(PhysicsRaycast, MissingEverythingReportsNoHit) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a ray without a direction";
  EXPECT_EQ(hit.collider, nullptr);
}

}  // namespace
}  // namespace tp::test
