/*
 * Drives a CharacterMover by direct Move calls against walls, floors, triggers and its own child
 * collider, then compares its position and collision flags with values worked out from the
 * geometry. The shared fixture builds the mover and, for the escape tests, a closed box of walls.
 * Most tests never step the platform, since Move changes the position at once; only the trigger
 * test steps it, because contacts are delivered there.
 */
#include <cmath>

#include "PhysicsTestScene.h"
#include "TestLayers.h"
#include "platform/physics/CharacterMover.h"

namespace tp::test {
namespace {

class PhysicsCharacterMover : public PhysicsScene {
 protected:
  // With these sizes the mover reaches 0.5 up and down from its centre and 0.3 sideways; the
  // expected positions in the tests below are built on those two numbers.
  CharacterMover* MakeMover(Vec3 at) {
    SceneObject* o = engine.CreateObject("Player");
    o->GetTransform().SetPosition(at);
    auto* m = o->AddComponent<CharacterMover>();
    m->radius = 0.3f;
    m->height = 1.0f;
    return m;
  }
  // Six walls of the given thickness around the cube |p - centre| < half on each axis.
  void MakeWalls(Vec3 centre, float half, float thickness) {
    SceneObject* walls = engine.CreateObject("BoundryCubes");
    for (int axis = 0; axis < 3; ++axis)
      for (float side : {-1.0f, 1.0f}) {
        // Each wall is 2 longer than the inner cube, 1 past each end, so neighbours cross at the
        // edges and leave no gap. With half 2 a wall is 6 long and spans -3 to 3.
        Vec3 size(2 * half + 2), at = centre;
        size[axis] = thickness;
        // Half the thickness is added so the inner face lies exactly at half: thickness 0.2 puts
        // the wall's centre at 2.1 and its face at 2.0.
        at[axis] += side * (half + thickness * 0.5f);
        SceneObject* w = Make("Wall", BoxSpec(size), at, false, walls);
        w->SetLayer(TestLayers::Walls);
      }
  }
};

// One way of pushing against the walls; thickness times nothing else matters than how far the
// steps go in total.
struct EscapeCase {
  const char* name;
  float thickness;
  float stepLength;  // per Move call
  int moves;
};

// Each row asks for far more travel than the 2 units to a wall: 600 steps of 2/60, 100 steps of
// 0.2, which make 20 units each, or 40 in one call. Walls of zero thickness have no inside to be
// caught in, so checking only the end position of a step would miss them.
const EscapeCase kEscapes[] = {
    {"SwimmerSpeedThickWalls", 0.2f, 2.0f / 60, 600},
    {"SwimmerSpeedPaperWalls", 0.0f, 2.0f / 60, 600},
    {"OneHugeMove", 0.0f, 40.0f, 1},
    {"SlowFrames", 0.05f, 2.0f / 10, 100},
};

class PhysicsMoverEscape : public PhysicsCharacterMover, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(PhysicsMoverEscape, CannotLeaveABoxOfWalls) {
  const EscapeCase& c = GetParam();
  const Vec3 centre{-5, 0, 0};
  const float half = 2.0f;
  MakeWalls(centre, half, c.thickness);
  const Vec3 directions[] = {{0, 1, 0},  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}, {1, 0, 0},
                             {-1, 0, 0}, {0, 1, -1}, {0, -1, 1}, {1, 1, 1},  {-1, -1, -1}};
  for (Vec3 d : directions) {
    CharacterMover* m = MakeMover(centre);
    Vec3 step = glm::normalize(d) * c.stepLength;
    for (int i = 0; i < c.moves; ++i) m->Move(step);
    Vec3 p = m->GetTransform().Position() - centre;
    // The reach of the mover is taken off the wall distance: 2 - 0.5 = 1.5 in y, and 2 - 0.3 = 1.7
    // in x and z.
    EXPECT_LE(std::abs(p.y), half - 0.5f + 1e-3f) << "direction " << d.x << "," << d.y << "," << d.z;
    for (int axis : {0, 2}) EXPECT_LE(std::abs(p[axis]), half - 0.3f + 1e-3f) << "axis " << axis;
    EXPECT_NE(m->LastCollisionFlags(), CollisionNone);
    // This removes the walls along with the mover, so they are built again for the next direction.
    engine.DestroyAllImmediate();
    MakeWalls(centre, half, c.thickness);
  }
}

INSTANTIATE_TEST_SUITE_P(Walls, PhysicsMoverEscape, ::testing::ValuesIn(kEscapes),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsCharacterMover, SlidesAlongAWallItPushesInto) {
  Make("Wall", BoxSpec({10, 10, 0.1f}), {0, 0, 1.05f}, false);  // face at z = 1
  CharacterMover* m = MakeMover({0, 0, 0});
  // 120 steps of 2/60 ask for 4 units in both y and z. The wall stops z, while y must still reach
  // 4.
  for (int i = 0; i < 120; ++i) m->Move(Vec3(0, 1, 1) * (2.0f / 60));
  Vec3 p = m->GetTransform().Position();
  EXPECT_NEAR(p.z, 1 - 0.3f - m->skinWidth, 1e-3f);
  EXPECT_NEAR(p.y, 4.0f, 1e-3f) << "the part along the wall is kept whole";
  EXPECT_EQ(m->LastCollisionFlags(), CollisionSides);
}

TEST_F(PhysicsCharacterMover, StandsOnAFloorAndHitsACeiling) {
  Make("Floor", BoxSpec({10, 0.2f, 10}), {0, -1, 0}, false);
  CharacterMover* m = MakeMover({0, 0, 0});
  EXPECT_EQ(m->Move({0, -2, 0}), CollisionBelow);
  // The floor's top is at -1 + 0.1 = -0.9, and the centre rests half the height plus the skin
  // above it.
  EXPECT_NEAR(m->GetTransform().Position().y, -0.9f + 0.5f + m->skinWidth, 1e-3f);
  Make("Ceiling", BoxSpec({10, 0.2f, 10}), {0, 2, 0}, false);
  EXPECT_EQ(m->Move({0, 3, 0}), CollisionAbove);
}

// Walls that go up where the character already is push it out on the side it is nearer to.
class PhysicsMoverInside : public PhysicsCharacterMover, public ::testing::WithParamInterface<float> {};

// All three start depths lie below the wall's middle at z = 1, so the way out is toward smaller z
// each time. At 0.4 only the side of the mover is in the wall; at 0.7 and 0.95 its centre is too.
TEST_P(PhysicsMoverInside, IsPushedOutToTheNearerSide) {
  Make("Wall", BoxSpec({10, 10, 1}), {0, 0, 1}, false);  // z from 0.5 to 1.5
  CharacterMover* m = MakeMover({0, 0, GetParam()});
  // A move of zero length must still resolve the overlap.
  m->Move({0, 0, 0});
  EXPECT_NEAR(m->GetTransform().Position().z, 0.5f - 0.3f - m->skinWidth, 1e-4f);
  m->Move({0, 0, 1});
  EXPECT_NEAR(m->GetTransform().Position().z, 0.5f - 0.3f - m->skinWidth, 1e-4f) << "and stays out";
}

INSTANTIATE_TEST_SUITE_P(Depths, PhysicsMoverInside, ::testing::Values(0.4f, 0.7f, 0.95f));

struct FreeCase {
  const char* name;
  bool trigger;
  int layer;
  bool ownChild;
};

// Each obstacle is one the mover must ignore; layer -1 means that none is made.
const FreeCase kFree[] = {
    {"Nothing", false, -1, false},
    {"TriggerInTheWay", true, Layers::Default, false},
    {"LayerOutsideMask", false, TestLayers::Pieces, false},
    {"OwnChildCollider", false, Layers::Default, true},
};

class PhysicsMoverFree : public PhysicsCharacterMover, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(PhysicsMoverFree, MovesTheWholeDelta) {
  const FreeCase& c = GetParam();
  CharacterMover* m = MakeMover({0, 0, 0});
  m->collisionMask.value = Layers::Everything & ~(1u << TestLayers::Pieces);
  if (c.layer >= 0) {
    // The box covers z from -0.5 to -1.5, right across the 2 unit path, so a collider wrongly
    // counted would stop the mover short.
    SceneObject* o =
        Make("Obstacle", BoxSpec({1, 4, 1}), {0, 0, -1}, c.trigger, c.ownChild ? &m->GetSceneObject() : nullptr);
    o->SetLayer(c.layer);
  }
  // The joystick's "Horizontal" held at 1 for a second at speed 2: 2 units toward -z.
  for (int i = 0; i < 60; ++i) m->Move(Vec3(0, 0, -1) * (2.0f / 60));
  Vec3 p = m->GetTransform().Position();
  EXPECT_NEAR(p.z, -2.0f, 1e-4f);
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsMoverFree, ::testing::ValuesIn(kFree),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsCharacterMover, TriggerVolumesSeeTheMover) {
  Make("Shark", SphereSpec(0.5f), {0, 0, -1}, true);
  CharacterMover* m = MakeMover({0, 0, 2});
  // The mover is not built by Make, so its recorder is added by hand and writes to the same log.
  m->GetSceneObject().AddComponent<ContactRecorder>()->log = &log;
  platform.Step();
  // Ends at z = -0.5, where the mover covers -0.8 to -0.2 and overlaps the sphere's -1.5 to -0.5.
  m->Move({0, 0, -2.5f});
  platform.Step();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Shark enter Player", "Player enter Shark"}));
}

}  // namespace
}  // namespace tp::test
