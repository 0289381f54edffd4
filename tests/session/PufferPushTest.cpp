// A puffer fish's push on the shipped levels, at the phone shapes and the desktop window: the
// swimmer lands wholly inside the level camera's view, and however little breath the push found,
// it lets go with enough to see where the swimmer is and draw on.
#include <string>
#include <tuple>

#include "platform/render/Camera.h"
#include "ui/ShippedPlayFixture.h"

namespace tp {
namespace {

struct PushCase {
  int level;
  const char* puffer;
  const char* direction;  // as the puffer reports its heading
};
struct Shape {
  int width, height;
};

class PufferPush : public ShippedPlay, public ::testing::WithParamInterface<std::tuple<PushCase, Shape>> {
 protected:
  // Whether the swimmer's whole body, `reach` around its centre, is inside the camera's picture.
  bool WhollyInView(float reach, std::string& where) const {
    const Camera& cam = *game->MainCamera_GamePlay.Get();
    const Vec4 view = cam.PixelRect();
    const Vec3 at = Swimmer().Position();
    for (const Vec3& d : {Vec3(0, reach, 0), Vec3(0, -reach, 0), Vec3(0, 0, reach), Vec3(0, 0, -reach)}) {
      const Vec2 p = PixelOf(at + d);
      if (p.x < view.x || p.x > view.x + view.z || p.y < view.y || p.y > view.y + view.w) {
        where = "at (" + std::to_string(at.y) + ", " + std::to_string(at.z) + ") a part is drawn at pixel (" +
                std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        return false;
      }
    }
    return true;
  }
};

TEST_P(PufferPush, LandsInSightWithBreathToDrawOn) {
  const auto& [c, shape] = GetParam();
  Play(c.level);
  engine.GetDevices().screen = {shape.width, shape.height};
  // Down to wait over the puffer's lane, clear of its reach, until the breath is nearly gone.
  const test::CreatureLane lane = LaneOf(c.puffer);
  Draw({AtSwimmer(), Vec3(-5, -0.9f, 3.2f), Vec3(-5, lane.y + 1.5f, (lane.zLo + lane.zHi) / 2)});
  RunUntil([&] { return game->Health <= 2; }, 15.0);
  ASSERT_EQ(game->Health, 2);
  ASSERT_FALSE(game->IsCaughtbyAnyAnimal) << "caught on the way down";

  SceneObject* puffer = LevelChild("SeaAnimals/" + std::string(c.puffer));
  ASSERT_NE(puffer, nullptr);
  game->BeginCapture(CreatureKind::PufferFish, &puffer->GetTransform());
  game->PlayerCaughtByPuffe(c.puffer, c.direction);
  RunUntil([&] { return !game->IsCaughtbyAnyAnimal; }, 4.0);
  ASSERT_FALSE(game->IsCaughtbyAnyAnimal);
  ASSERT_TRUE(profile->IsGameStart) << "the breath ran out in the push";
  EXPECT_GE(game->Health, 4);
  platform.RunSeconds(0.6);  // the swimmer settles on its marker
  std::string where;
  EXPECT_TRUE(WhollyInView(0.7f, where)) << where;
  // Time to draw on: three seconds later the level is still being played.
  platform.RunSeconds(3.0);
  EXPECT_TRUE(profile->IsGameStart);
  EXPECT_LT(game->Health, 4) << "the breath no longer runs down under water";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, PufferPush,
    ::testing::Combine(
        ::testing::Values(PushCase{5, "Puffe_1", "LeftToRight"}, PushCase{5, "Puffe_1", "RightToLeft"},
                          PushCase{5, "Puffe_2", "LeftToRight"}, PushCase{5, "Puffe_2", "RightToLeft"},
                          PushCase{9, "Puffe_1", "LeftToRight"}, PushCase{9, "Puffe_1", "RightToLeft"},
                          PushCase{10, "Puffe_2", "LeftToRight"}, PushCase{10, "Puffe_2", "RightToLeft"}),
        ::testing::Values(Shape{540, 960}, Shape{390, 844}, Shape{320, 568}, Shape{768, 1024}, Shape{1280, 720})),
    [](const ::testing::TestParamInfo<std::tuple<PushCase, Shape>>& param) {
      const PushCase& c = std::get<0>(param.param);
      const Shape& s = std::get<1>(param.param);
      return "Level" + std::to_string(c.level) + "_" + c.puffer + "_" + c.direction + "_" + std::to_string(s.width) +
             "x" + std::to_string(s.height);
    });

}  // namespace
}  // namespace tp
