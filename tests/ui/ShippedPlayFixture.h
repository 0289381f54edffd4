#pragma once
#include <string>
#include <vector>

#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/HazardsRender.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "session/WayPointManager.h"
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
  int SwimmerAnimation() const { return hazards_render::GetAnimationIndex(&Swimmer().GetSceneObject()); }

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

  // A creature's lane in the spawned level: the height of its catching volume's centre and
  // the span of its patrol across the screen (z), so paths follow the level as it is tuned.
  struct Lane {
    float y = 0, zLo = 0, zHi = 0;
  };
  Lane LaneOf(const std::string& creature) const {
    Lane lane;
    SceneObject* o = LevelChild("SeaAnimals/" + creature);
    if (!o) return lane;
    const Vec3 at = o->GetTransform().Position();
    const Collider* volume = o->GetComponent<Collider>();
    EXPECT_NE(volume, nullptr) << creature;
    lane.y = volume ? (volume->Bounds().min.y + volume->Bounds().max.y) * 0.5f : at.y;
    lane.zLo = lane.zHi = at.z;
    if (const auto* patrol = o->GetComponent<AnimalsAnimationEvents>())
      for (const Handle<Transform>& point : patrol->WayPaths)
        if (const Transform* t = point.Get()) {
          EXPECT_NEAR(t->Position().y, at.y, 1e-3f) << creature << " patrols off its lane";
          lane.zLo = std::min(lane.zLo, t->Position().z);
          lane.zHi = std::max(lane.zHi, t->Position().z);
        }
    return lane;
  }
  // Down into the lane at its screen-left end (+z), then along it at the catching height to
  // its other end: wherever the creature is on its patrol, the swim meets it, and every point
  // of it lies within the creature's reach.
  std::vector<Vec3> ThroughTheLane(const std::string& creature) const {
    const Lane lane = LaneOf(creature);
    const float surface = LevelChild("SurfaceCollider")->GetTransform().Position().y;
    return {Vec3(-5, surface - 2.0f, lane.zHi), Vec3(-5, lane.y, lane.zHi), Vec3(-5, lane.y, lane.zLo)};
  }
  Vec3 ChestPoint() const {
    const Vec3 p = LevelChild("Chest")->GetTransform().Position();
    return Vec3(-5, p.y, p.z);
  }
};

}  // namespace tp
