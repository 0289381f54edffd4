#pragma once
// The reference level for the simulation and path benchmarks: the main-scene pieces the
// session needs (profile, screens, HUD, camera, session) and a level with one swimmer,
// ten creatures and forty trigger volumes (bench/fixtures/reference over the hazards test
// fixture, put together in the build tree by bench/CMakeLists.txt), started as the
// start button starts it.
#include <memory>
#include <string>

#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "ui/ScreenContainer.h"

namespace tp::bench {

class ReferenceLevel {
 public:
  explicit ReferenceLevel(PlayMode mode) : platform(engine) {
    Log::SetSink([](LogLevel, std::string_view) {});
    engine.Assets().SetRoot(std::string(TIDEPATH_BENCH_FIXTURES) + "/reference");
    RegisterAllTypes();
    UserProfile::ResetClassMembers();
    Random::Seed(7);
    GamePlay::ModeOverride = mode;
    auto built = Prefabs::Instantiate("Scenes/Hazards");
    if (!built) {
      error = built.ErrorMessage();
      return;
    }
    SceneObject* scene = built.Value();
    game = GamePlay::Instance();
    if (!game) {
      error = "the reference scene has no session";
      return;
    }
    game->Slider_Health = scene->Find("Hud/Slider_Health")->GetComponent<Slider>();
    game->Slider_Star = scene->Find("Hud/Slider_Star")->GetComponent<Slider>();
    game->Image_Flyer = scene->Find("Hud/FlyerEmoji/Picture")->GetComponent<Image>();
    platform.RunSeconds(0.2);  // the session spawns its level 0.1 s after it wakes
    profile = UserProfile::Instance();
    ScreenContainer::Instance()->OnStartButtonPressed();
    for (int i = 0; i < 600 && !profile->IsGameStart; ++i) platform.Step();
    if (!game->currentLevelObject || !profile->IsGameStart) error = "the reference level did not start";
  }
  ~ReferenceLevel() {
    GamePlay::ModeOverride.reset();
    engine.DestroyAllImmediate();
    UserProfile::ResetClassMembers();
  }
  ReferenceLevel(const ReferenceLevel&) = delete;
  ReferenceLevel& operator=(const ReferenceLevel&) = delete;

  // Screen point of a world point through the level's camera.
  Vec2 Screen(const Vec3& world) const { return Vec2(game->MainCamera_GamePlay->WorldToScreenPoint(world)); }
  bool InPlay() const { return profile && profile->IsGameStart; }

  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform;
  GamePlay* game = nullptr;
  UserProfile* profile = nullptr;
  std::string error;
};

}  // namespace tp::bench
