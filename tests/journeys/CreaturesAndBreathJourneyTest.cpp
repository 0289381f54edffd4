// Losing a level (out of breath, the shark, the octopus), being pushed by a kraken or a puffer
// fish and swimming on, and trying again.
#include <cctype>
#include <optional>

#include "JourneySupport.h"
#include "support/CreatureLane.h"

namespace tp::journey {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

constexpr Vec3 kIntoTheWater{-5, -0.9f, 3.2f};

class CreaturesAndBreath : public Journey {
 protected:
  void Start(int level) {
    LaunchAtLevel(level);
    if (HasFatalFailure()) return;
    PlayFromStartScreen();
  }
  // Plays on until the level ends one way or the other.
  void UntilTheLevelEnds(double seconds = 40) {
    EXPECT_TRUE(WaitFor([&] { return Showing("LevelFailedScreen") || Showing("LevelCompleteScreen"); }, seconds))
        << Story();
  }
  // Waits beside the octopus's lane, clear of its reach, until the breath bar starts down
  // from 3 to 2, then swims through the lane. Held 3.2 s from the catch, and the level fails
  // about 1 s after the breath is gone: a swim through the lane (about 2.3 s at most) is
  // caught in time for the breath to run out in its arms.
  void IntoTheOctopusWithTheBreathAlmostGone() {
    GamePlay* g = GamePlay::Instance();
    const test::CreatureLane lane = test::LaneOf(g ? g->currentLevelObject.Get() : nullptr, "Octopus_1");
    ASSERT_TRUE(lane.found && lane.level) << "no octopus patrolling a lane in this level";
    const Vec3 beside(-5, lane.y, lane.zHi + lane.halfZ + 1.0f);
    DrawFromSwimmer({kIntoTheWater, beside});
    ASSERT_TRUE(WaitFor([&] { return BreathBar() < 3; }, 20)) << Story();
    ASSERT_TRUE(heard_.captures.empty()) << "caught while waiting beside the lane\n" << Story();
    DrawFromSwimmer({beside, Vec3(-5, lane.y, lane.zLo)});
  }
  float Travel(double seconds) {
    const Vec3 from = SwimmerAt();
    Wait(seconds);
    return glm::length(SwimmerAt() - from);
  }
  // The failed screen, its message, and Retry once it appears: back to the start screen, and
  // Play gives the same level from the start.
  void FailedThenRetry(const char* cause, int level) {
    ASSERT_TRUE(Showing("LevelFailedScreen")) << Story();
    EXPECT_FALSE(Showing("GamePlayScreen"));
    EXPECT_NE(Lower(FailedMessage()).find(cause), std::string::npos)
        << "the failed screen says \"" << FailedMessage() << "\" after a loss to the " << cause;
    ASSERT_TRUE(WaitFor([&] { return CanTouch("Canvas/Screens/LevelFailedScreen/Button_Retry"); }, 3));
    TapOn("Canvas/Screens/LevelFailedScreen/Button_Retry");
    ASSERT_TRUE(WaitFor([&] { return Showing("StartScreen"); }, 1));
    char label[16];
    std::snprintf(label, sizeof label, "Level %02d", level);
    EXPECT_TRUE(WaitFor([&] { return TextOf("Canvas/Screens/StartScreen/LevelLabel") == label; }, 1));
    PlayFromStartScreen();
    EXPECT_EQ(TextOf("Canvas/Screens/GamePlayScreen/LevelLabel"), label);
    EXPECT_FLOAT_EQ(BreathBar(), 10);
    EXPECT_EQ(HudStars(), 0);
    EXPECT_FALSE(Showing("LevelFailedScreen"));
  }
  // Pushed once by the creature, let go, and the swimmer is the player's again: it swims on
  // by itself or waits for a new path; either way a path to the chest brings it there.
  // `reachable`: the breath left after the push is enough for the onward path to the chest.
  void PushedThenOnToTheChest(CreatureKind kind, const std::vector<Vec3>& onward, bool reachable = true) {
    ASSERT_TRUE(WaitFor([&] { return !heard_.captures.empty(); }, 20)) << Story();
    EXPECT_EQ(heard_.captures.front(), kind) << Story();
    // Once set down, the swimmer stays put, in the caught pose, until the creature lets go.
    const Vec3 caught = SwimmerAt();
    Vec3 last = caught;
    std::optional<Vec3> landed;
    float strayed = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
          const Vec3 now = SwimmerAt();
          if (!landed && glm::length(now - caught) > 0.5f && glm::length(now - last) < 1e-4f) landed = now;
          if (landed) strayed = std::max(strayed, glm::length(now - *landed));
          last = now;
          return !heard_.releases.empty();
        },
        6))
        << Story();
    EXPECT_LT(strayed, 0.05f) << "swam off before the creature let go";
    // A swimmer left waiting gets a new path at once, as a player told "Draw a new path" would.
    Wait(0.5);
    if (Showing("GamePlayScreen") && Travel(0.3) < 0.01f) DrawFromSwimmer(onward);
    EXPECT_GT(Travel(1), 1.0f) << "the swimmer did not swim on after the push\n" << Story();
    UntilTheLevelEnds();
    EXPECT_EQ(heard_.captures.size(), 1u) << "caught again and again by the same creature\n" << Story();
    if (reachable) {
      EXPECT_TRUE(Showing("LevelCompleteScreen")) << Story();
    }
  }
};

TEST_F(CreaturesAndBreath, OutOfBreathInOpenWaterThenRetry) {
  Start(1);
  // Down and away from the chest, where no bubble is.
  DrawFromSwimmer({kIntoTheWater, {-5, -6, 3.5f}, {-5, -7, 3}});
  Wait(5);
  const float draining = BreathBar();
  EXPECT_LT(draining, 9);
  Wait(2);
  EXPECT_LT(BreathBar(), draining);
  UntilTheLevelEnds();
  FailedThenRetry("breath", 1);
}

TEST_F(CreaturesAndBreath, CaughtByTheSharkFailsTheLevelThenRetry) {
  Start(7);
  DrawFromSwimmer({kIntoTheWater, {-5, -4, -2}});  // waits in the shark's lane
  UntilTheLevelEnds();
  ASSERT_FALSE(heard_.captures.empty()) << Story();
  EXPECT_EQ(heard_.captures.front(), CreatureKind::Shark);
  ASSERT_TRUE(Showing("LevelFailedScreen")) << Story();
  ASSERT_TRUE(WaitFor([&] { return CanTouch("Canvas/Screens/LevelFailedScreen/Button_Retry"); }, 3));
}

TEST_F(CreaturesAndBreath, FailedScreenNamesTheShark) {
  Start(7);
  DrawFromSwimmer({kIntoTheWater, {-5, -4, -2}});
  UntilTheLevelEnds();
  FailedThenRetry("shark", 7);
}

// Into the octopus's lane with the breath almost gone: it runs out in its arms.
TEST_F(CreaturesAndBreath, OutOfBreathInTheOctopussArmsFailsTheLevelThenRetry) {
  Start(6);
  IntoTheOctopusWithTheBreathAlmostGone();
  UntilTheLevelEnds(60);
  ASSERT_FALSE(heard_.captures.empty()) << Story();
  EXPECT_EQ(heard_.captures.front(), CreatureKind::Octopus);
  ASSERT_EQ(heard_.failures, std::vector<FailCause>{FailCause::Octopus}) << Story();
  ASSERT_TRUE(Showing("LevelFailedScreen")) << Story();
  ASSERT_TRUE(WaitFor([&] { return CanTouch("Canvas/Screens/LevelFailedScreen/Button_Retry"); }, 3));
}

TEST_F(CreaturesAndBreath, FailedScreenNamesTheOctopus) {
  Start(6);
  IntoTheOctopusWithTheBreathAlmostGone();
  UntilTheLevelEnds(60);
  FailedThenRetry("octopus", 6);
}

// The push as seen: caught, carried (the kraken lifts, a puffer fish shoves sideways), let go.
struct Push {
  const char* name;
  int level;
  CreatureKind kind;
  std::vector<Vec3> way;
  Vec3 carried;  // the direction the swimmer is carried in
};

class Pushes : public CreaturesAndBreath, public ::testing::WithParamInterface<Push> {};

TEST_P(Pushes, CaughtCarriedAndLetGo) {
  const Push& p = GetParam();
  Start(p.level);
  std::vector<Vec3> way{kIntoTheWater};
  way.insert(way.end(), p.way.begin(), p.way.end());
  DrawFromSwimmer(way);
  ASSERT_TRUE(WaitFor([&] { return !heard_.captures.empty(); }, 20)) << Story();
  EXPECT_EQ(heard_.captures.front(), p.kind) << Story();
  const Vec3 caught = SwimmerAt();
  float carried = 0;  // the farthest it was carried while held
  ASSERT_TRUE(WaitFor(
      [&] {
        carried = std::max(carried, glm::dot(SwimmerAt() - caught, p.carried));
        return !heard_.releases.empty();
      },
      6))
      << Story();
  EXPECT_EQ(heard_.releases.front(), p.kind);
  EXPECT_GT(carried, 0.8f) << Story();
  EXPECT_TRUE(Showing("GamePlayScreen"));
  UntilTheLevelEnds();
  if (Showing("LevelFailedScreen")) FailedThenRetry("breath", p.level);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, Pushes,
    ::testing::Values(Push{"Kraken", 4, CreatureKind::Kraken, {{-5, -4.3f, 0.5f}}, {0, 1, 0}},
                      Push{"PufferFish", 5, CreatureKind::PufferFish, {{-5, -3.3f, 2.0f}}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<Push>& param) { return std::string(param.param.name); });

TEST_F(CreaturesAndBreath, PushedByTheKrakenThenSwimsOnUncaught) {
  Start(4);
  DrawFromSwimmer({kIntoTheWater, LevelPoint("Star_1"), {-5, -4.3f, 0.5f}, LevelPoint("Star_2"), LevelPoint("Chest")});
  // The lift leaves the swimmer deep with the long way still to go: this level's breath does not
  // stretch to the chest after it, so the journey asks only that it swims on uncaught.
  PushedThenOnToTheChest(CreatureKind::Kraken, {{-5, -2.6f, -2.5f}, LevelPoint("Star_2"), LevelPoint("Chest")}, false);
}

TEST_F(CreaturesAndBreath, PushedByAPufferFishThenOnToTheChest) {
  Start(5);
  DrawFromSwimmer({kIntoTheWater, {-5, -3.3f, 2.0f}, LevelPoint("Star_2"), LevelPoint("Chest")});
  PushedThenOnToTheChest(CreatureKind::PufferFish, {LevelPoint("Star_2"), LevelPoint("Chest")});
}

}  // namespace
}  // namespace tp::journey
