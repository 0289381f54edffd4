#pragma once
#include <filesystem>
#include <string>

#include "platform/assets/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/UserProfile.h"
#include "services/AudioManager.h"
#include "session/GamePlay.h"
#include "support/GameSceneTest.h"
#include "ui/ScreenContainer.h"

namespace tp {

// The real main scene on the headless backend, a fresh data folder per test.
class MainSceneFixture : public GameSceneTest {
 protected:
  MainSceneFixture() : GameSceneTest(5, 10.0) { engine.Assets().SetRoot(AssetsRoot()); }

  // The shipped assets. Until they hold level templates, a view of them whose LevelPrefab is
  // the small fixture level, so a level can be started behind the screens.
  std::string AssetsRoot() {
    namespace fs = std::filesystem;
    const fs::path real = TIDEPATH_TEST_ASSETS;
    if (fs::exists(real / "LevelPrefab" / "Level_1.json")) return real.string();
    const fs::path view = fs::path(platform.DataDir()) / "assets_view";
    fs::create_directories(view);
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "LevelPrefab")
        fs::create_directory_symlink(entry.path(), view / entry.path().filename());
    fs::create_directory_symlink(fs::path(TIDEPATH_TEST_FIXTURES) / "ui" / "LevelPrefab", view / "LevelPrefab");
    return view.string();
  }

  void Load() {
    auto built = Prefabs::Instantiate("Scenes/Main");
    ASSERT_TRUE(built) << built.ErrorMessage();
    scene = built.Value();
    platform.RunSeconds(0.2);  // counters fill 0.1 s after they wake; the session spawns
    profile = UserProfile::Instance();
    ASSERT_NE(profile, nullptr);
    screens = ScreenContainer::Instance();
    ASSERT_NE(screens, nullptr);
    game = GamePlay::Instance();
    ASSERT_NE(game, nullptr);
  }

  SceneObject* Find(const std::string& path) const {
    SceneObject* o = scene->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  template <class T>
  T& Get(const std::string& path) const {
    SceneObject* o = Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  SceneObject* Screen(const std::string& name) const { return Find("Canvas/Screens/" + name); }
  bool Shown(const std::string& name) const { return Screen(name)->ActiveSelf(); }
  std::string TextOf(const std::string& path) const { return Get<Text>(path).text; }
  void Click(const std::string& path) { Get<Button>(path).Press(); }
  size_t Count(const std::string& prefix) const { return platform.Calls().Count(prefix); }
  size_t ButtonSounds() const { return Count("audio.oneshot Sounds/ButtonPress"); }

  SceneObject* scene = nullptr;
  UserProfile* profile = nullptr;
  ScreenContainer* screens = nullptr;
  GamePlay* game = nullptr;
};

}  // namespace tp
