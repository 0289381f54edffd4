// The path follower while a creature still holds the swimmer: a path drawn then waits.
#include <glm/geometric.hpp>

#include "HazardsWorld.h"
#include "platform/render/Camera.h"

namespace tp {
namespace {

class FollowerHold : public HazardsWorld {
 protected:
  Vec2 PixelOf(Vec3 p) const { return Vec2(game->MainCamera_GamePlay.Get()->WorldToScreenPoint(p)); }
  // A path drawn with one finger through the points, as a player draws it.
  void Draw(const std::vector<Vec3>& points) {
    platform.TouchDown(3, PixelOf(points.front()));
    platform.Step();
    for (size_t i = 1; i < points.size(); ++i) {
      platform.TouchMove(3, PixelOf(points[i]));
      platform.Step();
    }
    platform.TouchUp(3);
    platform.Step();
  }
  // The head sits 0.4 above the character: put it inside the octopus, and wait for the grab.
  void TouchWithOctopus() {
    PutCharacter(Find("SeaAnimals/Octopus_1")->GetTransform().Position() - Vec3(0, 0.4f, 0));
    RunUntil([&] { return game->CaughtByOctopus; }, 0.5);
  }
};

// The octopus lets go of the swimmer but counts as holding it for one more second. A path
// drawn in that second is taken, and the swimmer starts it only once that second is over.
TEST_F(FollowerHold, APathDrawnWhileTheOctopusStillHoldsTheSwimmerStartsAtTheRelease) {
  Load(PlayMode::Path);
  Play();
  Transform& holder = Holder();  // found by name only while it hangs under the level
  TouchWithOctopus();
  ASSERT_TRUE(game->CaughtByOctopus);
  SceneObject* octopus = Find("SeaAnimals/Octopus_1");
  RunUntil([&] { return holder.GetSceneObject().Parent() == octopus; }, 1.0);
  ASSERT_EQ(holder.GetSceneObject().Parent(), octopus) << "the octopus never drew the swimmer in";
  RunUntil([&] { return holder.GetSceneObject().Parent() == level; }, 4.0);
  ASSERT_EQ(holder.GetSceneObject().Parent(), level) << "the octopus never let go";
  ASSERT_TRUE(game->IsCaughtbyAnyAnimal);

  const Vec3 at = Character().Position();
  Draw({Vec3(-5, at.y, at.z), Vec3(-5, at.y - 0.6f, at.z + 1), Vec3(-5, at.y - 1.2f, at.z + 2),
        Vec3(-5, at.y - 1.8f, at.z + 3), Vec3(-5, at.y - 2.4f, at.z + 4)});
  ASSERT_TRUE(Follower().canMove) << "the drawn path was not handed to the follower ";
  ASSERT_TRUE(game->IsCaughtbyAnyAnimal) << "drawing took past the held second";
  const Vec3 handed = Character().Position();
  while (game->IsCaughtbyAnyAnimal && engine.GameTime() < 60) {
    platform.Step();
    if (!game->IsCaughtbyAnyAnimal) break;
    ASSERT_LT(glm::distance(Character().Position(), handed), 1e-4f)
        << "the swimmer set off along the path while the octopus still held it";
  }
  EXPECT_FALSE(game->IsCaughtbyAnyAnimal);
  platform.RunSeconds(0.5);
  EXPECT_GT(glm::distance(Character().Position(), handed), 0.3f) << "the path was not swum after the release";
}

}  // namespace
}  // namespace tp
