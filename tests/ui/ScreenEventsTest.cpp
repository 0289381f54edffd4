// The screens follow what the session says happened, without the session knowing them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "session/GameEvents.h"
#include "ui/ScreenContainer.h"

namespace tp {
namespace {

// Raises session events by hand and checks which screens a ScreenContainer then shows, without the
// main scene or a real session. MakeContainer builds a container with five plain objects as its
// screens, ShowOnly sets the starting picture, and Shown turns the result into a string to
// compare. The events are global and outlive each test's engine, so listener counts are compared
// with a baseline.
class ScreenEventsTest : public ::testing::Test {
 protected:
  ScreenEventsTest() : platform(engine) {}

  ScreenContainer* MakeContainer() {
    SceneObject* o = engine.CreateObject("Screens");
    ScreenContainer* c = o->AddComponent<ScreenContainer>();
    for (auto [name, slot] : Slots()) {
      SceneObject* screen = engine.CreateObject(name);
      screen->SetParent(o, false);
      c->*slot = screen;
    }
    return c;
  }
  // Pairs each name with a pointer to the container's member, so building, showing and reading the
  // screens all work from one list.
  static std::vector<std::pair<std::string, Handle<SceneObject> ScreenContainer::*>> Slots() {
    return {{"Start", &ScreenContainer::StartScreen},
            {"LevelComplete", &ScreenContainer::LevelCompleteScreen},
            {"LevelFailed", &ScreenContainer::LevelFailedScreen},
            {"Loading", &ScreenContainer::LoadingScreen},
            {"GamePlay", &ScreenContainer::GamePlayScreen}};
  }
  // The names of the screens shown, in the order of Slots().
  static std::string Shown(const ScreenContainer& c) {
    std::string out;
    for (auto [name, slot] : Slots())
      if ((c.*slot)->ActiveSelf()) out += (out.empty() ? "" : " ") + name;
    // Names are joined by spaces, so a screen wrongly left on gives "Start Loading" rather than
    // "Start" and fails the comparison.
    return out;
  }
  static void ShowOnly(ScreenContainer& c, const std::string& which) {
    for (auto [name, slot] : Slots()) (c.*slot)->SetActive(name == which);
  }

  // Declared before the platform, which is constructed from it. Members are destroyed in reverse,
  // so the engine also outlives the platform.
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform;
};

TEST_F(ScreenEventsTest, EachSessionEventShowsItsScreens) {
  ScreenContainer* c = MakeContainer();
  struct Case {
    const char* what;
    const char* before;
    void (*raise)();
    const char* after;
  };
  const Case cases[] = {
      {"closed", "LevelComplete", [] { GameEvents::LevelClosed.Raise(); }, "Start"},
      {"closed after a fail", "LevelFailed", [] { GameEvents::LevelClosed.Raise(); }, "Start"},
      {"reloading", "GamePlay", [] { GameEvents::LevelReloading.Raise(); }, "Loading"},
      {"cover done", "Loading", [] { GameEvents::LoadingCoverDone.Raise(); }, "GamePlay"},
      {"not started", "Loading", [] { GameEvents::LevelNotStarted.Raise(); }, "Start"},
      {"completed", "GamePlay", [] { GameEvents::LevelEnded.Raise(true); }, "LevelComplete"},
      {"failed", "GamePlay", [] { GameEvents::LevelEnded.Raise(false); }, "LevelFailed"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ShowOnly(*c, k.before);
    k.raise();
    // No frame is stepped after the raise, so the container must switch its screens within the
    // call.
    EXPECT_EQ(Shown(*c), k.after);
  }
}

TEST_F(ScreenEventsTest, OnlyTheRegisteredContainerListensAndAGoneOneStops) {
  const size_t before = GameEvents::LevelEnded.ListenerCount();
  const size_t flyerBefore = GameEvents::FlyerTextPicked.ListenerCount();
  ScreenContainer* first = MakeContainer();
  ScreenContainer* second = MakeContainer();
  EXPECT_EQ(ScreenContainer::Instance(), first);
  // Two containers add just one listener, the first one's.
  EXPECT_EQ(GameEvents::LevelEnded.ListenerCount(), before + 1);
  ShowOnly(*second, "GamePlay");
  GameEvents::LevelEnded.Raise(true);
  EXPECT_EQ(Shown(*second), "GamePlay");
  engine.Destroy(&first->GetSceneObject());
  // The destroyed container is gone after this frame.
  platform.Step();
  // Back to the baseline and not one above it: the second container does not take over when the
  // first goes.
  EXPECT_EQ(GameEvents::LevelEnded.ListenerCount(), before);
  EXPECT_EQ(GameEvents::FlyerTextPicked.ListenerCount(), flyerBefore);
  GameEvents::LevelEnded.Raise(true);  // nobody left to act: nothing happens
}

}  // namespace
}  // namespace tp
