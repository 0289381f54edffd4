// Creature, shark and spinner motion.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/Rotate.h"
#include "hazards/Rotate3DObject.h"
#include "hazards/RotateAround.h"
#include "hazards/SharkMovement.h"
#include "hazards/ShuffleList.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessPlatform.h"

namespace tp {
namespace {

class PatrolTest : public ::testing::Test {
 protected:
  PatrolTest() : platform(engine) { Random::Seed(7); }

  Transform* Point(const std::string& name, Vec3 p) {
    SceneObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(p);
    return &o->GetTransform();
  }
  AnimalsAnimationEvents* Creature(const std::string& name, Vec3 p, const std::vector<Transform*>& points,
                                   float speed = 1.0f) {
    SceneObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(p);
    auto* a = o->AddComponent<AnimalsAnimationEvents>();
    for (Transform* t : points) a->WayPaths.push_back(t);
    a->Speed = speed;
    return a;
  }

  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform;
};

TEST(ShuffleListTest, KeepsEveryEntryAndLeavesShortListsAlone) {
  Engine engine{std::make_shared<AssetDatabase>()};
  Random::Seed(3);
  std::vector<int> empty;
  ShuffleList::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{5};
  ShuffleList::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{5});
  std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7};
  bool moved = false;
  for (int round = 0; round < 5; ++round) {
    ShuffleList::Shuffle(many);
    moved = moved || many != std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
    auto sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  }
  EXPECT_TRUE(moved);
}

TEST_F(PatrolTest, CreatureWithOnlyItsOwnNodeStandsStillAndRelaps) {
  SceneObject* self = engine.CreateObject("Krake_1");
  self->GetTransform().SetPosition({0, 1, 2});
  auto* a = self->AddComponent<AnimalsAnimationEvents>();
  a->WayPaths.push_back(&self->GetTransform());
  a->Speed = 3;
  std::vector<int> counters;
  for (int i = 0; i < 4; ++i) {
    platform.Step();
    counters.push_back(a->pathCounter);
  }
  EXPECT_EQ(counters, (std::vector<int>{1, 0, 1, 0}));  // reached at once, then a new lap
  EXPECT_EQ(self->GetTransform().Position(), Vec3(0, 1, 2));
}

TEST_F(PatrolTest, FirstLapVisitsTheEntriesAfterTheCreatureItself) {
  std::vector<Transform*> pts{Point("A", {0, 0, 1}), Point("B", {0, 0, 2}), Point("C", {0, 0, 3})};
  auto* a = Creature("Octopus_1", {0, 0, 0}, pts, 60.0f);
  platform.Step();
  ASSERT_EQ(a->WayPaths.size(), 3u);
  EXPECT_EQ(a->WayPaths[0].Get(), &a->GetTransform());
  Transform* first = a->WayPaths[1].Get();
  Transform* second = a->WayPaths[2].Get();
  ASSERT_NE(first, second);
  int kept = 0;
  for (Transform* p : pts) kept += (p == first || p == second);
  EXPECT_EQ(kept, 2);  // one point left the list for good
  std::vector<Transform*> visited;
  for (int i = 0; i < 30 && a->pathCounter < 3; ++i) {
    int before = a->pathCounter;
    platform.Step();
    if (a->pathCounter != before) visited.push_back(a->WayPaths[static_cast<size_t>(before)].Get());
  }
  EXPECT_EQ(visited, (std::vector<Transform*>{first, second}));
}

TEST_F(PatrolTest, OnlyPuffersTurnTowardsTheirTarget) {
  struct Case {
    const char* name;
    bool turns;
  };
  for (Case c : {Case{"Puffe_1", true}, Case{"Krake_1", false}, Case{"Octopus_1", false}, Case{"Puffe", false}}) {
    SCOPED_TRACE(c.name);
    Transform* far = Point("Far", {0, 0, -50});
    auto* a = Creature(c.name, {0, 0, 0}, {far, far}, 1.0f);  // both entries the same point
    const Quat start = a->GetTransform().Rotation();
    platform.StepFrames(10);
    const float turned = glm::degrees(glm::angle(start * glm::inverse(a->GetTransform().Rotation())));
    EXPECT_LT(a->GetTransform().Position().z, 0.0f);
    if (c.turns)
      EXPECT_GT(turned, 1.0f);
    else
      EXPECT_NEAR(turned, 0.0f, 1e-3f);
    engine.DestroyAllImmediate();
  }
}

TEST_F(PatrolTest, AttackHoldsThePatrolUntilItsAnimationEvent) {
  Transform* far = Point("Far", {0, 0, 10});
  auto* a = Creature("Puffe_2", {0, 0, 0}, {far, far}, 1.0f);
  platform.StepFrames(3);
  a->PlayingAttackAnimation = true;
  const Vec3 held = a->GetTransform().Position();
  platform.StepFrames(20);
  EXPECT_EQ(a->GetTransform().Position(), held);
  a->PuffeAttack();
  platform.StepFrames(2);
  EXPECT_GT(a->GetTransform().Position().z, held.z);
}

TEST_F(PatrolTest, PufferDirectionComparesWorldZWithTheCurrentTarget) {
  struct Case {
    float selfZ, targetZ;
    const char* expected;
  };
  for (Case c : {Case{0, 5, "LeftToRight"}, Case{5, 0, "RightToLeft"}, Case{3, 3, "RightToLeft"}}) {
    Transform* target = Point("T", {0, 0, c.targetZ});
    auto* a = Creature("Puffe_1", {0, 0, c.selfZ}, {});
    a->WayPaths = {target};
    a->pathCounter = 0;
    EXPECT_EQ(a->FindDirectionOfPuffe(), c.expected) << c.selfZ << " -> " << c.targetZ;
  }
}

TEST_F(PatrolTest, PufferDirectionAtTheEndOfALapFollowsItsHeading) {
  auto* a = Creature("Puffe_1", {0, 0, 0}, {});
  a->pathCounter = 0;  // empty list: counter equals the length
  a->GetTransform().SetRotation(math::LookRotation({0, 0, 1}));
  EXPECT_EQ(a->FindDirectionOfPuffe(), "LeftToRight");
  a->GetTransform().SetRotation(math::LookRotation({0, 0, -1}));
  EXPECT_EQ(a->FindDirectionOfPuffe(), "RightToLeft");
}

TEST_F(PatrolTest, SharkAwayFromItsFirstPointGoesThereFacingTheSecond) {
  Transform* p1 = Point("P1", {0, 0, 0});
  Transform* p2 = Point("P2", {0, 0, 10});
  SceneObject* o = engine.CreateObject("SharkBody");
  o->GetTransform().SetPosition({0, 2, 0});  // above wayPoint_1
  auto* s = o->AddComponent<SharkMovement>();
  s->wayPoint_1 = p1;
  s->wayPoint_2 = p2;
  s->Speed = 6;
  platform.Step();
  const Vec3 facing = o->GetTransform().Forward();
  EXPECT_GT(facing.z, 0.9f);  // looks at wayPoint_2 at once
  int frames = 0;
  while (s->pathCounter == 0 && frames++ < 120) platform.Step();
  EXPECT_NEAR(engine.GameTime(), 2.0 / 6.0, 0.05);
  EXPECT_LT(glm::distance(o->GetTransform().Position(), p1->Position()), 0.1f);
  EXPECT_EQ(o->GetTransform().Forward(), facing);  // swam down sideways, no turn yet
  platform.RunSeconds(2.0);
  EXPECT_EQ(s->WayPaths[0].Get(), p2);  // turned at the far end
  EXPECT_EQ(s->WayPaths[1].Get(), p1);
  EXPECT_LT(o->GetTransform().Forward().z, -0.9f);
  platform.RunSeconds(2.0);
  EXPECT_EQ(s->WayPaths[0].Get(), p1);
  EXPECT_GT(o->GetTransform().Forward().z, 0.9f);
}

TEST_F(PatrolTest, SharkWithoutTurningPointsStaysPut) {
  SceneObject* o = engine.CreateObject("SharkBody");
  o->GetTransform().SetPosition({1, 2, 3});
  o->AddComponent<SharkMovement>()->Speed = 5;
  platform.StepFrames(5);
  EXPECT_EQ(o->GetTransform().Position(), Vec3(1, 2, 3));
}

TEST_F(PatrolTest, RotateSpinsAboutWorldVerticalKeepingItsTilt) {
  SceneObject* o = engine.CreateObject("Coin");
  o->GetTransform().SetEulerAngles({20, 10, 30});
  o->AddComponent<Rotate>();
  platform.RunSeconds(0.5);
  const Vec3 e = o->GetTransform().EulerAngles();
  EXPECT_NEAR(e.x, 20, 1e-2);
  EXPECT_NEAR(e.z, 30, 1e-2);
  EXPECT_NEAR(e.y, 10 + 100 * engine.GameTime(), 0.5);
}

TEST_F(PatrolTest, Rotate3DObjectTurnsAboutItsOwnUpBySign) {
  for (bool cw : {true, false}) {
    SceneObject* o = engine.CreateObject("Wheel");
    o->GetTransform().SetEulerAngles({90, 0, 0});  // local up now points along world z
    auto* r = o->AddComponent<Rotate3DObject>();
    r->Speed = 90;
    r->isClockWise = cw;
    platform.Step();
    const Vec3 up = o->GetTransform().Up();
    const Quat q = o->GetTransform().Rotation();
    platform.StepFrames(59);
    EXPECT_NEAR(glm::distance(o->GetTransform().Up(), up), 0.0f, 1e-4f);  // the spin axis stays
    const Quat d = o->GetTransform().Rotation() * glm::inverse(q);
    const float signedAngle = glm::degrees(glm::angle(d)) * (glm::dot(glm::axis(d), up) > 0 ? 1.0f : -1.0f);
    EXPECT_NEAR(signedAngle, cw ? 88.5f : -88.5f, 0.2f);
    engine.Destroy(o);
    platform.Step();
  }
}

// Spinning props are scenery: they turn at the scenery's pace, and held at pace 0 they keep
// their rotation to the last bit (a resting screen then has nothing of theirs to draw again).
TEST_F(PatrolTest, SpinnersTurnAtTheSceneryPaceAndHoldExactlyAtZero) {
  struct Case {
    const char* kind;
    float pace;
    float degrees;  // turned in 30 frames of 1/60 s
  };
  const Case cases[] = {{"Rotate", 1, 50},
                        {"Rotate", 0.5f, 25},
                        {"Rotate", 0, 0},
                        {"Rotate3DObject", 1, 45},
                        {"Rotate3DObject", 0.5f, 22.5f},
                        {"Rotate3DObject", 0, 0},
                        {"RotateAround", 1, 45},
                        {"RotateAround", 0.5f, 22.5f},
                        {"RotateAround", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " at pace " + std::to_string(c.pace));
    SceneObject* o = engine.CreateObject("Prop");
    o->GetTransform().SetEulerAngles({20, 10, 30});
    const std::string kind = c.kind;
    if (kind == "Rotate") {
      o->AddComponent<Rotate>();
    } else if (kind == "Rotate3DObject") {
      o->AddComponent<Rotate3DObject>()->Speed = 90;
    } else {
      o->AddComponent<RotateAround>()->Speed = 90;
    }
    engine.SetSceneryPace(1);
    platform.Step();  // started
    engine.SetSceneryPace(c.pace);
    const Quat q = o->GetTransform().Rotation();
    const double t0 = engine.GameTime();
    platform.StepFrames(30);
    EXPECT_NEAR(engine.GameTime() - t0, 0.5, 1e-3) << "game time runs on";
    const Quat now = o->GetTransform().Rotation();
    if (c.pace == 0) {
      EXPECT_EQ(now.w, q.w);
      EXPECT_EQ(now.x, q.x);
      EXPECT_EQ(now.y, q.y);
      EXPECT_EQ(now.z, q.z);
    }
    EXPECT_NEAR(glm::degrees(glm::angle(now * glm::inverse(q))), c.degrees, 0.6f);
    engine.Destroy(o);
    platform.Step();
  }
  engine.SetSceneryPace(1);
}

// Held still after turning a while, a prop keeps its rotation to the last bit in every tilt:
// a resting screen then has nothing of it to draw again.
TEST_F(PatrolTest, HeldSpinnersKeepEveryTiltToTheLastBit) {
  std::vector<Transform*> props;
  for (int i = 0; i < 24; ++i) {
    SceneObject* o = engine.CreateObject("Prop");
    o->GetTransform().SetEulerAngles(
        {static_cast<float>(i * 37 % 360), static_cast<float>(i * 53 % 360), static_cast<float>(i * 71 % 360)});
    if (i % 2)
      o->AddComponent<Rotate3DObject>()->Speed = 90;
    else
      o->AddComponent<RotateAround>()->Speed = 90;
    props.push_back(&o->GetTransform());
  }
  platform.StepFrames(517);  // turned a while first, as on a screen left alone
  engine.SetSceneryPace(0);
  platform.Step();
  std::vector<Quat> held;
  for (Transform* t : props) held.push_back(t->LocalRotation());
  platform.StepFrames(10);
  for (size_t i = 0; i < props.size(); ++i) {
    const Quat q = props[i]->LocalRotation();
    EXPECT_TRUE(q.w == held[i].w && q.x == held[i].x && q.y == held[i].y && q.z == held[i].z) << "prop " << i;
  }
  engine.SetSceneryPace(1);
}

}  // namespace
}  // namespace tp
