#pragma once
#include <string>

#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/HazardsRender.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"
#include "support/AnimationStatePrint.h"
#include "support/GameSceneTest.h"

namespace tp {

// A scene with the session, profile, audio, HUD bars and screens, and the fixture level
// spawned behind the start screen.
class HazardsWorld : public GameSceneTest {
 protected:
  HazardsWorld() : GameSceneTest(11, 20.0) {
    engine.Assets().SetRoot(std::string(TIDEPATH_TEST_FIXTURES) + "/hazards");
  }
  ~HazardsWorld() override { GamePlay::ModeOverride.reset(); }

  void Load(PlayMode mode = PlayMode::Path) {
    GamePlay::ModeOverride = mode;
    auto built = Prefabs::Instantiate("Scenes/Hazards");
    ASSERT_TRUE(built) << built.ErrorMessage();
    scene = built.Value();
    // Widget references the session's table does not load yet are set here.
    if (GamePlay* g = GamePlay::Instance()) {
      g->Slider_Health = SceneFind("Hud/Slider_Health")->GetComponent<Slider>();
      g->Slider_Star = SceneFind("Hud/Slider_Star")->GetComponent<Slider>();
      g->Image_Flyer = SceneFind("Hud/FlyerEmoji/Picture")->GetComponent<Image>();
    }
    platform.RunSeconds(0.2);  // the session spawns 0.1 s after it wakes
    game = GamePlay::Instance();
    ASSERT_NE(game, nullptr);
    level = game->currentLevelObject.Get();
    ASSERT_NE(level, nullptr);
    profile = UserProfile::Instance();
    ASSERT_NE(profile, nullptr);
  }

  // The level-start reset and play on, as the start button does.
  void Play() {
    game->ApplyLevelStartReset();
    game->SetHealthOnStart();
    game->ResetStarPanel();
    profile->IsGameStart = true;
  }

  SceneObject* Find(const std::string& path) const {
    SceneObject* o = level->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  SceneObject* SceneFind(const std::string& path) const { return scene->Find(path); }
  Transform& Marker() const { return Find("JoyStickCube")->GetTransform(); }
  Transform& Holder() const { return Find("CharacterParent")->GetTransform(); }
  Transform& Character() const { return *game->MyPlayer.Get(); }
  WayPointManager& Follower() const { return *Character().GetSceneObject().GetComponent<WayPointManager>(); }
  SwimmerAnimation CharacterAnimation() const {
    return static_cast<SwimmerAnimation>(hazards_render::GetAnimationIndex(&Character().GetSceneObject()));
  }
  static CreatureAnimation AnimalState(const SceneObject* creature) {
    return static_cast<CreatureAnimation>(hazards_render::GetAnimationIndex(creature));
  }
  AnimalsAnimationEvents& Animal(const std::string& name) const {
    return *Find("SeaAnimals/" + name)->GetComponent<AnimalsAnimationEvents>();
  }
  Slider& Bar(const char* name) const { return *SceneFind(std::string("Hud/") + name)->GetComponent<Slider>(); }
  bool ScreenActive(const char* name) const { return SceneFind(std::string("Screens/") + name)->ActiveSelf(); }
  size_t Count(const std::string& prefix) const { return platform.Calls().With(prefix).size(); }
  // Puts the character (and so its head and body volumes) at a world position.
  void PutCharacter(const Vec3& p) {
    Holder().SetPosition(p);
    Character().SetLocalPosition(Vec3(0, 0, 0));
    Marker().SetPosition(p);
  }
  // Steps until `t` has not moved for a frame; returns the game time of its last move.
  double LastMove(const Transform& t, double limit = 5.0) {
    const double end = engine.GameTime() + limit;
    Vec3 last = t.Position();
    double moved = engine.GameTime();
    int still = 0;
    while (engine.GameTime() < end && still < 3) {
      platform.Step();
      if (t.Position() != last) {
        last = t.Position();
        moved = engine.GameTime();
        still = 0;
      } else {
        ++still;
      }
    }
    return moved;
  }

  SceneObject* scene = nullptr;
  SceneObject* level = nullptr;
  GamePlay* game = nullptr;
  UserProfile* profile = nullptr;
};

}  // namespace tp
