// A shark turned away by the Shark Shield: it swims on towards whichever of its turning points
// lies farther from the swimmer, facing it, and patrols on from there.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "hazards/SharkMovement.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace tp {
namespace {

TEST(SharkTurn, TheShieldSendsTheSharkToTheTurningPointFarthestFromTheSwimmer) {
  struct Case {
    const char* name;
    Vec3 swimmer;
    const char* farPoint;  // "P1" at z 0 or "P2" at z 10
    float zAfterHalfASecond;
    float facingZ;  // the sign of the heading along z
  };
  const Case cases[] = {
      // The shark, halfway and heading for P1, meets the swimmer near P1: it turns round.
      {"swimmer ahead, near the first point", {0, 1, 2}, "P2", 7, 1},
      // Met near P2, behind it: it keeps on to P1, facing it.
      {"swimmer behind, near the second point", {0, 1, 8}, "P1", 3, -1},
      // Beyond either end the nearer end decides the same way.
      {"swimmer past the second point", {0, 0, 14}, "P1", 3, -1},
      {"swimmer past the first point", {0, 0, -3}, "P2", 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine{std::make_shared<AssetDatabase>()};
    HeadlessPlatform platform(engine);
    SceneObject* p1 = engine.CreateObject("P1");
    SceneObject* p2 = engine.CreateObject("P2");
    p2->GetTransform().SetPosition({0, 0, 10});
    SceneObject* body = engine.CreateObject("SharkBody");
    body->GetTransform().SetPosition({0, 0, 5});
    auto* shark = body->AddComponent<SharkMovement>();
    shark->wayPoint_1 = &p1->GetTransform();
    shark->wayPoint_2 = &p2->GetTransform();
    shark->Speed = 4;
    platform.Step();  // started: heading for P1 first
    ASSERT_EQ(shark->WayPaths.at(0).Get(), &p1->GetTransform());
    body->GetTransform().SetPosition({0, 0, 5});

    shark->TurnAwayFrom(c.swimmer);
    ASSERT_GE(shark->pathCounter, 0);
    ASSERT_LT(shark->pathCounter, static_cast<int>(shark->WayPaths.size()));
    const Transform* heading = shark->WayPaths[static_cast<size_t>(shark->pathCounter)].Get();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->GetSceneObject().Name(), c.farPoint);
    EXPECT_NEAR(body->GetTransform().Forward().z, c.facingZ, 0.01f);
    platform.RunSeconds(0.5);
    EXPECT_NEAR(body->GetTransform().Position().z, c.zAfterHalfASecond, 0.1f);
    // At the far point it turns and patrols back towards the other one.
    platform.RunSeconds(2.0);
    EXPECT_NEAR(body->GetTransform().Forward().z, -c.facingZ, 0.01f);
    engine.DestroyAllImmediate();
  }
}

}  // namespace
}  // namespace tp
