#pragma once
#include <string>
#include <vector>

#include "hazards/HazardsRender.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "session/WayPointManager.h"
#include "support/AnimationStatePrint.h"
#include "support/CreatureLane.h"
#include "ui/MainSceneFixture.h"

namespace tp {

// The shipped main scene and levels, played through touches at window pixels.
class ShippedPlay : public MainSceneFixture {
 protected:
  ~ShippedPlay() override { GamePlay::ModeOverride.reset(); }

  // Level `n` in play, from the start button, the cover and any camera intro.
  void Play(int n, PlayMode mode = PlayMode::Path) {
    GamePlay::ModeOverride = mode;
    Load();
    for (int i = 1; i < n; ++i) profile->UpdateCurrentLevel();
    platform.RunSeconds(0.2);
    Click("Canvas/Screens/StartScreen/Button_Start");
    RunUntil([&] { return profile->IsGameStart; }, 12.0);
    ASSERT_TRUE(profile->IsGameStart);
    ASSERT_EQ(profile->ActualLevelToLoad, n);
  }

  SceneObject* Level() const { return game->currentLevelObject.Get(); }
  SceneObject* LevelChild(const std::string& path) const {
    SceneObject* o = Level() ? Level()->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  Transform& Swimmer() const { return *game->MyPlayer.Get(); }
  WayPointManager& Follower() const { return *Swimmer().GetSceneObject().GetComponent<WayPointManager>(); }
  SwimmerAnimation SwimmerState() const {
    return static_cast<SwimmerAnimation>(hazards_render::GetAnimationIndex(&Swimmer().GetSceneObject()));
  }

  Vec2 PixelOf(const Vec3& world) const { return Vec2(game->MainCamera_GamePlay->WorldToScreenPoint(world)); }
  Vec2 ButtonPixel(const std::string& path) const {
    return Get<RectTransform>("Canvas/Screens/GamePlayScreen/" + path).GetScreenRect().Center();
  }
  void Tap(Vec2 pixel) {
    platform.TouchDown(0, pixel);
    platform.Step();
    platform.TouchUp(0);
    platform.Step();
  }
  // One finger from the first point to the last through the others, in small moves.
  void Draw(const std::vector<Vec3>& points) {
    platform.TouchDown(0, PixelOf(points[0]));
    platform.Step();
    for (size_t i = 1; i < points.size(); ++i)
      for (int s = 1; s <= 8; ++s) {
        platform.TouchMove(0, PixelOf(math::Lerp(points[i - 1], points[i], s / 8.0f)));
        platform.Step();
      }
    platform.TouchUp(0);
    platform.Step();
  }
  // The drawing-plane point of the swimmer's position, to start a path from it.
  Vec3 AtSwimmer() const { return Vec3(-5, Swimmer().Position().y, Swimmer().Position().z); }

  test::CreatureLane LaneOf(const std::string& creature) const {
    const test::CreatureLane lane = test::LaneOf(Level(), creature);
    EXPECT_TRUE(lane.found) << creature << " with a catching volume is not in the level";
    EXPECT_TRUE(lane.level) << creature << " patrols off its lane";
    return lane;
  }
  // Down into the lane at its screen-left end (+z), then along it at the catching height to
  // its other end: wherever the creature is on its patrol, the swim meets it, and every point
  // of it lies within the creature's reach.
  std::vector<Vec3> ThroughTheLane(const std::string& creature) const {
    const test::CreatureLane lane = LaneOf(creature);
    const float surface = LevelChild("SurfaceCollider")->GetTransform().Position().y;
    return {Vec3(-5, surface - 2.0f, lane.zHi), Vec3(-5, lane.y, lane.zHi), Vec3(-5, lane.y, lane.zLo)};
  }
  Vec3 ChestPoint() const {
    const Vec3 p = LevelChild("Chest")->GetTransform().Position();
    return Vec3(-5, p.y, p.z);
  }
};

}  // namespace tp
