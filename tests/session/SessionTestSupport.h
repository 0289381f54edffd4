#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GamePlayTestAccess.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/AudioClip.h"
#include "platform/device/AudioSource.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "services/VibrationController.h"
#include "session/CameraMovement.h"
#include "session/GamePlay.h"
#include "session/PlayerMovement.h"
#include "session/WayPointManager.h"
#include "ui/ScreenContainer.h"

namespace tp {

// A profile that only registers itself: the session needs its level number and play flag,
// not its data files.
class TestProfile : public UserProfile {
 public:
  void Awake() override { RegisterInstance(this); }
};

// Runs a callback when its object is activated (to see what had happened by then).
class EnableProbe : public Component {
 public:
  std::function<void()> onEnable;
  void OnEnable() override {
    if (onEnable) onEnable();
  }
};

class SessionTest : public ::testing::Test {
 protected:
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform{engine};
  UserProfile* profile = nullptr;
  GamePlay* game = nullptr;
  ScreenContainer* screens = nullptr;
  SceneObject* scene = nullptr;
  std::vector<std::string> errors;

  void SetUp() override {
    engine.Assets().SetRoot(std::string(TIDEPATH_TEST_FIXTURES) + "/session");
    RegisterAllTypes();
    oldSink_ = Log::SetSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Error) errors.emplace_back(m);
    });
  }
  void TearDown() override {
    GamePlay::ModeOverride.reset();
    Log::SetSink(oldSink_);
  }

  // Profile, audio and the fixture main scene; the level spawns 0.1 s later.
  void Boot(int level, PlayMode mode = PlayMode::Path) {
    GamePlay::ModeOverride = mode;
    profile = engine.CreateObject("Profile")->AddComponent<TestProfile>();
    profile->ActualLevelToLoad = level;
    SceneObject* audio = engine.CreateObject("Audio");
    audio->AddComponent<VibrationController>();
    AudioSource* sfx = audio->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    AudioManager* manager = audio->AddComponent<AudioManager>();
    manager->AudioSource_SFX = sfx;
    manager->AudioClip_LevelFail = std::make_shared<AudioClip>();
    manager->AudioClip_LevelFail->path = "Sounds/LevelFail";
    auto built = Prefabs::Instantiate("Scenes/SessionMain");
    ASSERT_TRUE(built) << built.ErrorMessage();
    scene = built.Value();
    game = GamePlay::Instance();
    screens = ScreenContainer::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(screens, nullptr);
  }
  // Boot, wait for the spawn, and put the level in play without an intro.
  void BootPlaying(int level, PlayMode mode = PlayMode::Path) {
    Boot(level, mode);
    platform.RunSeconds(0.15);
    game->ApplyLevelStartReset();
    profile->IsGameStart = true;
  }

  SceneObject* Level() const { return game->currentLevelObject.Get(); }
  SceneObject* LevelChild(const char* name) const { return Level() ? Level()->Find(name) : nullptr; }
  WayPointManager* Follower() const { return GamePlayTestAccess::Follower(*game); }
  Transform& PlayerT() const { return *game->MyPlayer.Get(); }
  Camera& GameCamera() const { return *game->MainCamera_GamePlay.Get(); }

  // The screen pixel under which the game camera sees world point `p`.
  Vec2 PixelOf(Vec3 p) const { return Vec2(GameCamera().WorldToScreenPoint(p)); }
  Vec2 UiPixelOf(Vec3 p) const { return Vec2(game->MainCamera_UI->WorldToScreenPoint(p)); }
  // The drawing-plane point for (y, z).
  static Vec3 Plane(float y, float z) { return Vec3(-5, y, z); }

  void Down(int finger, Vec3 world) {
    platform.TouchDown(finger, PixelOf(world));
    platform.Step();
  }
  void Move(int finger, Vec3 world) {
    platform.TouchMove(finger, PixelOf(world));
    platform.Step();
  }
  void Up(int finger) {
    platform.TouchUp(finger);
    platform.Step();
  }
  bool Active(Handle<SceneObject> ScreenContainer::*screen) const { return (screens->*screen)->ActiveSelf(); }

 private:
  Log::Sink oldSink_;
};

}  // namespace tp
