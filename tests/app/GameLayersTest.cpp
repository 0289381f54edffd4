// The game's layers as the program sets them up: the names its content uses, and which of
// them meet in trigger contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "session/GameLayers.h"

namespace tp {
namespace {

// Writes down the names of the colliders its object starts touching.
class Touches : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& o) override { log->push_back(o.Name()); }
};

class GameLayersTest : public ::testing::Test {
 protected:
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform{engine};
  void SetUp() override {
    engine.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    RegisterAllTypes();
  }
};

TEST_F(GameLayersTest, TheContentsLayerNamesAreTheGamesNumbers) {
  const std::pair<const char*, int> kNames[] = {{"Default", Layers::Default},
                                                {"Water", Layers::Water},
                                                {"UI", Layers::UI},
                                                {"ColliderCube", GameLayers::ColliderCube},
                                                {"Player", GameLayers::Player},
                                                {"Animals", GameLayers::Animals},
                                                {"Walls", GameLayers::Walls}};
  for (auto [name, index] : kNames) {
    EXPECT_EQ(Layers::NameToLayer(name), index) << name;
    EXPECT_EQ(Layers::LayerToName(index), name);
  }
  RegisterAllTypes();  // again: nothing changes, nothing clashes
  EXPECT_EQ(Layers::NameToLayer("Walls"), GameLayers::Walls);
}

struct MeetCase {
  const char* name;
  int layer;  // of a trigger sphere put inside the shipped drawing surface
};

const MeetCase kMeets[] = {
    {"PlayerOnTheSurface", GameLayers::Player},
    {"CreatureOnTheSurface", GameLayers::Animals},
    {"WaterOnTheSurface", Layers::Water},
    {"SurfaceOnTheSurface", GameLayers::ColliderCube},
};

class DrawingSurfaceContacts : public GameLayersTest, public ::testing::WithParamInterface<MeetCase> {};

// The drawing surface covers the whole level: it is for ray casts, and touches nothing.
TEST_P(DrawingSurfaceContacts, MeetsNothing) {
  auto surface = Prefabs::Instantiate("Prefabs/DrawingSurface");
  ASSERT_TRUE(surface) << surface.ErrorMessage();
  ASSERT_EQ(surface.Value()->Layer(), GameLayers::ColliderCube);
  std::vector<std::string> log;
  SceneObject* inside = engine.CreateObject("Inside");
  inside->SetLayer(GetParam().layer);
  inside->GetTransform().SetPosition(surface.Value()->GetTransform().Position());
  inside->AddComponent<SphereCollider>()->isTrigger = true;
  inside->AddComponent<Touches>()->log = &log;
  platform.StepFrames(2);
  EXPECT_EQ(log, std::vector<std::string>{});
  // Still a target for the drawing ray.
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(surface.Value()->GetTransform().Position() - Vec3(5, 0, 0), {1, 0, 0}, hit,
                               Physics::Infinity, 1u << GameLayers::ColliderCube));
}

INSTANTIATE_TEST_SUITE_P(Layers, DrawingSurfaceContacts, ::testing::ValuesIn(kMeets),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameLayersTest, TheOtherGameLayersMeet) {
  const PhysicsWorld& world = Physics::Get();
  for (int a : {Layers::Default, Layers::Water, GameLayers::Player, GameLayers::Animals, GameLayers::Walls})
    for (int b : {Layers::Default, Layers::Water, GameLayers::Player, GameLayers::Animals, GameLayers::Walls})
      EXPECT_TRUE(world.LayerContacts(a, b)) << Layers::LayerToName(a) << " and " << Layers::LayerToName(b);
}

}  // namespace
}  // namespace tp
