// The shipped main scene and levels played through touches at window pixels, as a player
// does: the in-level buttons, the water surface and the creatures' captures.
#include <deque>
#include <functional>
#include <utility>

#include "hazards/AnimalsAnimationEvents.h"
#include "hazards/HazardsRender.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "session/WayPointManager.h"
#include "ui/PlayCue.h"
#include "ui/ShippedPlayFixture.h"

namespace tp {
namespace {

class ShippedLevelPlay : public ShippedPlay {
 protected:
  // Moves the swimmer, where it stands now, so that its head's centre is at a height, and steps.
  std::function<void(float)> HeadMover() {
    Transform* head = Swimmer().Find("Body/Head");
    EXPECT_NE(head, nullptr);
    if (!head) return [](float) {};
    const Vec3 over = head->Position() - Swimmer().Position();
    const Vec3 spot = Swimmer().Position();
    return [this, over, spot](float y) {
      Swimmer().SetPosition(Vec3(spot.x, y, spot.z) - over);
      platform.Step();
    };
  }
};

TEST_F(ShippedLevelPlay, TheReloadMarkerCoversTheRestartButton) {
  Play(1, PlayMode::JoyStick);
  SceneObject* marker = scene->Find("Button_Reload");
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(marker->GetComponent<Collider>(), nullptr);
  const ScreenRect restart = Get<RectTransform>("Canvas/Screens/GamePlayScreen/Button_Restart").GetScreenRect();
  const Vec2 at(game->MainCamera_UI->WorldToScreenPoint(marker->GetTransform().Position()));
  EXPECT_NEAR(at.x, restart.Center().x, 2.0f);
  EXPECT_NEAR(at.y, restart.Center().y, 2.0f);
}

TEST_F(ShippedLevelPlay, ResetPathTapBeforeDrawingLeavesTheFirstPathUnused) {
  Play(1);
  const std::vector<Vec3> before = Follower().WayPaths;
  Tap(ButtonPixel("Button_ResetPath"));
  platform.RunSeconds(0.5);
  EXPECT_TRUE(game->isFirstTime) << "the button's touch was handed over as a path";
  EXPECT_FALSE(game->MouseDown);
  EXPECT_EQ(Follower().WayPaths, before);
  EXPECT_FALSE(Follower().canMove);
}

TEST_F(ShippedLevelPlay, ResetPathTapWhileSwimmingLeavesTheSwimGoingOn) {
  Play(1);
  Draw({AtSwimmer(), Vec3(-5, -0.9f, 3.2f), Vec3(-5, -2.3f, 1.7f), Vec3(-5, -3.6f, 0.2f)});
  RunUntil([&] { return game->IsPlayerInWater; }, 8.0);
  ASSERT_TRUE(game->IsPlayerInWater);
  const std::vector<Vec3> path = Follower().WayPaths;
  Tap(ButtonPixel("Button_ResetPath"));
  const Vec3 at = Swimmer().Position();
  platform.RunSeconds(0.3);
  EXPECT_TRUE(Follower().canMove);
  EXPECT_EQ(Follower().WayPaths, path);
  EXPECT_GT(glm::distance(Swimmer().Position(), at), 0.2f) << "the swimmer stopped";
}

class ShippedRestartButton : public ShippedLevelPlay,
                             public ::testing::WithParamInterface<std::pair<PlayMode, bool>> {};

TEST_P(ShippedRestartButton, ShowsOnlyWhereItActs) {
  Play(1, GetParam().first);
  EXPECT_EQ(Find("Canvas/Screens/GamePlayScreen/Button_Restart")->ActiveInHierarchy(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShippedRestartButton,
                         ::testing::Values(std::pair{PlayMode::Path, false}, std::pair{PlayMode::JoyStick, true},
                                           std::pair{PlayMode::JoyStickInWater, true}));

TEST_F(ShippedLevelPlay, RestartTapBeforeTheJumpInStartsNoJump) {
  Play(1, PlayMode::JoyStick);
  Tap(ButtonPixel("Button_Restart"));
  platform.RunSeconds(0.5);
  EXPECT_FALSE(game->IsJumpInWaterCompleted) << "the button's touch started the jump-in";
  EXPECT_TRUE(Shown("GamePlayScreen"));
}

// The head dips into the surface volume and leaves it on the side it came from.
TEST_F(ShippedLevelPlay, DippingIntoTheSurfaceAndBackKeepsTheSide) {
  Play(1);
  const float surface = LevelChild("SurfaceCollider")->GetTransform().Position().y;
  std::function<void(float)> headAt;
  ASSERT_NO_FATAL_FAILURE(headAt = HeadMover());
  struct Case {
    const char* name;
    float from;
    bool inWater;
  };
  for (Case c : {Case{"from above", surface + 0.6f, false}, Case{"from below", surface - 0.6f, true}}) {
    SCOPED_TRACE(c.name);
    headAt(c.from);
    headAt(surface);  // a full crossing puts the state right first
    headAt(2 * surface - c.from);
    headAt(surface);
    headAt(c.from);
    ASSERT_EQ(game->IsPlayerInWater, c.inWater);
    for (int dip = 0; dip < 3; ++dip) {
      headAt(surface + (c.from > surface ? 0.05f : -0.05f));
      headAt(c.from);
      EXPECT_EQ(game->IsPlayerInWater, c.inWater) << "dip " << dip;
    }
  }
  // Under water the breath goes down, whatever dips came before.
  const int breath = game->Health;
  platform.RunSeconds(2.1);
  EXPECT_LT(game->Health, breath);
}

// The head's volume reaches past its centre, so it is still in the surface volume while the
// head is drawn above the water line: the side of the line its centre is on decides, once it is
// clear of the line's own thickness.
TEST_F(ShippedLevelPlay, AHeadDrawnAboveTheWaterLineBreathes) {
  Play(1);
  const float surface = LevelChild("SurfaceCollider")->GetTransform().Position().y;
  std::function<void(float)> headAt;
  ASSERT_NO_FATAL_FAILURE(headAt = HeadMover());
  struct Case {
    const char* name;
    float from, to;  // head centre, against the drawn line
    bool inWater;
  };
  const Case cases[] = {
      {"up to just above the line", -0.6f, 0.1f, false},       {"up to half out", -0.6f, 0.2f, false},
      {"up into the line's thickness", -0.6f, 0.02f, true},    {"down to just under the line", 0.6f, -0.1f, true},
      {"down into the line's thickness", 0.6f, -0.02f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headAt(surface + c.from);
    headAt(surface);
    headAt(surface - c.from);  // a full crossing each way sets the side it comes from
    headAt(surface);
    headAt(surface + c.from);
    ASSERT_EQ(game->IsPlayerInWater, c.from < 0);
    headAt(surface + (c.from + c.to) / 2);
    headAt(surface + c.to);
    headAt(surface + c.to);
    EXPECT_EQ(game->IsPlayerInWater, c.inWater);
  }
  // Lying there half out, the breath fills up again.
  headAt(surface - 0.6f);
  platform.RunSeconds(3.1);
  const int low = game->Health;
  headAt(surface + 0.2f);
  platform.RunSeconds(2.1);
  EXPECT_GT(game->Health, low);
}

// Through a creature's lane, and on to the chest or not.
struct CaptureCase {
  int level;
  const char* creature;
  bool thenToTheChest;
  // Whether every point left leads back through the creature, so the swimmer waits for a
  // new path instead of going on.
  bool waitsForANewPath;
};
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << "level " << c.level << ", " << c.creature; }

class ShippedCaptures : public ShippedLevelPlay, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(ShippedCaptures, ReleaseWaitsForTheCaptureAndGoesOnPastTheCreature) {
  const CaptureCase& c = GetParam();
  Play(c.level);
  std::vector<Vec3> path = {AtSwimmer()};
  for (const Vec3& p : ThroughTheLane(c.creature)) path.push_back(p);
  if (c.thenToTheChest) path.push_back(ChestPoint());
  Draw(path);
  RunUntil([&] { return game->IsCaughtbyAnyAnimal; }, 25.0);
  ASSERT_TRUE(game->IsCaughtbyAnyAnimal) << "the path never met the " << c.creature;
  ASSERT_NE(game->CaptureAnimal.Get(), nullptr);
  EXPECT_EQ(game->CaptureAnimal->GetSceneObject().Name(), c.creature);

  // The swimmer holds still from the end of the carry until the capture ends.
  std::deque<std::pair<double, Vec3>> recent;
  while (game->IsCaughtbyAnyAnimal && profile->IsGameStart) {
    recent.emplace_back(engine.GameTime(), Swimmer().Position());
    while (recent.front().first < engine.GameTime() - 0.4) recent.pop_front();
    platform.Step();
  }
  ASSERT_TRUE(profile->IsGameStart);
  for (const auto& [t, p] : recent)
    if (glm::distance(p, recent.back().second) > 1e-4f) {
      ADD_FAILURE() << "the swimmer moved " << (recent.back().first - t) << " s before the capture ended";
      break;
    }
  const SwimmerAnimation animation = SwimmerState();
  EXPECT_TRUE(animation == SwimmerAnimation::SwimOn || animation == SwimmerAnimation::SwimFree)
      << static_cast<int>(animation);
  const Vec3 released = Swimmer().Position();
  platform.RunSeconds(0.5);
  if (c.waitsForANewPath) {
    EXPECT_EQ(Follower().pathCounter, static_cast<int>(Follower().WayPaths.size()));
    EXPECT_LT(glm::distance(Swimmer().Position(), released), 1e-4f);
    EXPECT_EQ(PlayCue::CurrentCue(), PlayCue::kNextPathText);
  } else {
    EXPECT_GT(glm::distance(Swimmer().Position(), released), 0.3f) << "the swimmer did not go on";
  }

  // Released: no second capture by the same creature soon after.
  int captures = 0;
  bool was = false;
  const double end = engine.GameTime() + 8.0;
  while (engine.GameTime() < end && profile->IsGameStart) {
    if (game->IsCaughtbyAnyAnimal && !was) ++captures;
    was = game->IsCaughtbyAnyAnimal;
    platform.Step();
  }
  EXPECT_EQ(captures, 0);
}

INSTANTIATE_TEST_SUITE_P(Creatures, ShippedCaptures,
                         ::testing::Values(
                             // A puffer fish sets the swimmer down on either side of its lane: the lane is all
                             // that is left.
                             CaptureCase{5, "Puffe_1", false, true},
                             // The kraken lifts the swimmer above its lane: the way to the chest crosses it.
                             CaptureCase{4, "Krake_1", true, true},
                             // The octopus lets go inside its lane: the way to the chest leaves it.
                             CaptureCase{6, "Octopus_1", true, false}),
                         [](const ::testing::TestParamInfo<CaptureCase>& param) {
                           const std::string n = param.param.creature;
                           return n.substr(0, n.find('_'));
                         });

}  // namespace
}  // namespace tp
