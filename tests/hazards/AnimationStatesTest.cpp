// The named animation states against the shipped controllers the prefab generator writes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hazards/AnimationStates.h"
#include "support/ShippedControllers.h"

namespace tp {
namespace {

// Reads a shipped controller's states as a map from AnimationIndex value to state name, and checks
// that the enum values used by the hazard code land on the expected names. The swimmer test pins
// the whole table in both directions. The creature test pins just the patrol and attack entries,
// whose names differ between controllers.
std::map<int, std::string> StatesOf(const std::string& controller) {
  return test::ShippedControllerStates(controller, "AnimationIndex");
}

TEST(AnimationStatesTest, SwimmerStatesNameTheShippedCharacterController) {
  const std::map<int, std::string> states = StatesOf("Character");
  const std::pair<SwimmerAnimation, const char*> named[] = {
      {SwimmerAnimation::Idle, "Idle"},         {SwimmerAnimation::Swim, "Swim"},
      {SwimmerAnimation::Jump, "Jump"},         {SwimmerAnimation::SwimToEnd, "SwimToEnd"},
      {SwimmerAnimation::Cheer, "Cheer"},       {SwimmerAnimation::Tumble, "Tumble"},
      {SwimmerAnimation::SwimOn, "SwimOn"},     {SwimmerAnimation::Struggle, "Struggle"},
      {SwimmerAnimation::SwimFree, "SwimFree"}, {SwimmerAnimation::Caught, "Caught"},
  };
  // The loop can't notice a controller state that has no row here; the size check does.
  EXPECT_EQ(states.size(), std::size(named));
  for (auto [state, name] : named) {
    const auto it = states.find(static_cast<int>(state));
    // Fatal, because the next line would otherwise dereference end().
    ASSERT_NE(it, states.end()) << name;
    EXPECT_EQ(it->second, name);
  }
}

TEST(AnimationStatesTest, CreatureStatesPatrolAndAttackOnEveryCreatureController) {
  struct Case {
    const char* controller;
    const char* patrol;
    const char* attack;
  };
  const Case cases[] = {{"Shark", "Swim", "Bite"},
                        {"Kraken", "Patrol", "Attack"},
                        {"Octopus", "Patrol", "Grab"},
                        {"PufferFish", "Patrol", "Attack"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controller);
    std::map<int, std::string> states = StatesOf(c.controller);
    // operator[] adds an empty name for a missing index, so an absent state fails as a mismatch;
    // this is why the map isn't const.
    EXPECT_EQ(states[static_cast<int>(CreatureAnimation::Patrol)], c.patrol);
    EXPECT_EQ(states[static_cast<int>(CreatureAnimation::Attack)], c.attack);
  }
}

}  // namespace
}  // namespace tp
