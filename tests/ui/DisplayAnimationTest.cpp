// The display characters' named states against the shipped controllers the prefab generator
// writes, and their one setter.
#include <gtest/gtest.h>

#include <memory>
#include <map>
#include <string>
#include <utility>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/render/Animator.h"
#include "support/AnimationStatePrint.h"
#include "support/ShippedControllers.h"
#include "ui/DisplayAnimation.h"

namespace tp {
namespace {

// Both display controllers must switch on AnimatorIndex; the helper records a failure if the file
// names another parameter or cannot be opened. In the second case the map comes back empty.
std::map<int, std::string> StatesOf(const std::string& controller) {
  return test::ShippedControllerStates(controller, "AnimatorIndex");
}

TEST(DisplayAnimationTest, StoreStatesNameTheShippedStoreController) {
  const std::map<int, std::string> states = StatesOf("StoreCharacter");
  EXPECT_EQ(states.at(static_cast<int>(StoreAnimation::Idle)), "Idle");
  for (int id = 1; id <= 11; ++id) {
    const StoreAnimation dance = StoreDance(id);
    // Checked before the at() below, which would throw on a missing value and lose the id from the
    // message.
    ASSERT_TRUE(states.count(static_cast<int>(dance))) << id;
    EXPECT_EQ(states.at(static_cast<int>(dance)), "Dance_" + std::to_string(id));
  }
  // An id of -1 gives Idle rather than a dance, and 11 is still a dance of its own.
  EXPECT_EQ(StoreDance(-1), StoreAnimation::Idle);
  EXPECT_EQ(StoreDance(11), StoreAnimation::Dance_11);
}

TEST(DisplayAnimationTest, ResultStatesNameTheShippedResultController) {
  const std::map<int, std::string> states = StatesOf("ResultCharacter");
  // A sample of the named states, looked up by number. Victory_2, Victory_3 and Defeat_2 are not
  // looked up here, so a wrong name for one of them in the controller would go unnoticed by this
  // test.
  const std::pair<ResultAnimation, const char*> named[] = {
      {ResultAnimation::Idle, "Idle"},
      {ResultAnimation::Victory_1, "Victory_1"},
      {ResultAnimation::Victory_4, "Victory_4"},
      {ResultAnimation::Defeat_1, "Defeat_1"},
      {ResultAnimation::Defeat_3, "Defeat_3"},
      {ResultAnimation::EquippedDance_1, "EquippedDance_1"},
      {ResultAnimation::EquippedDance_11, "EquippedDance_11"},
  };
  for (auto [state, name] : named) {
    const auto it = states.find(static_cast<int>(state));
    ASSERT_NE(it, states.end()) << name;
    EXPECT_EQ(it->second, name);
  }
  // Goes through the conversion from id to state, where the table above uses the enumerators
  // directly, so an offset that is wrong for only some ids shows up with its id.
  for (int id = 1; id <= 11; ++id) {
    const auto it = states.find(static_cast<int>(EquippedDance(id)));
    ASSERT_NE(it, states.end()) << id;
    EXPECT_EQ(it->second, "EquippedDance_" + std::to_string(id));
  }
}

TEST(DisplayAnimationTest, SetAnimatorIndexWritesTheDisplayParameterAndToleratesNoAnimator) {
  // The null calls pass simply by returning, for both state types. They need no engine, so they
  // come before one is made.
  SetAnimatorIndex(static_cast<Animator*>(nullptr), StoreAnimation::Dance_3);
  SetAnimatorIndex(static_cast<Animator*>(nullptr), ResultAnimation::Defeat_2);
  // Declared before the platform, which is built on it, so that the engine is also destroyed after
  // it.
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform(engine);
  Animator* animator = engine.CreateObject("Display")->AddComponent<Animator>();
  SetAnimatorIndex(animator, StoreAnimation::Dance_3);
  // Store dances are written as their own id, so Dance_3 gives 3. Result states share the
  // parameter but have their own numbers: EquippedDance_2 gives 102, and it replaces the 3 written
  // before.
  EXPECT_EQ(animator->GetInteger("AnimatorIndex"), 3);
  SetAnimatorIndex(animator, ResultAnimation::EquippedDance_2);
  EXPECT_EQ(animator->GetInteger("AnimatorIndex"), 102);
  EXPECT_EQ(animator->GetInteger("AnimationIndex"), 0) << "the swimmer's parameter is not the display's";
}

}  // namespace
}  // namespace tp
