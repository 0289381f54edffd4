// The in-level screen as drawn in a window of each phone shape and the desktop's: nothing on
// it covers anything else, and the cue line keeps clear of the boat, the swimmer and the
// buttons on every shipped level.
#include <sstream>

#include "JourneySupport.h"
#include "app/DemoSolution.h"
#include "ui/PowerUnlockRule.h"

namespace tp::journey {
namespace {

constexpr const char* kHud = "Canvas/Screens/GamePlayScreen/";

struct Shape {
  int width, height;
};
std::string NameOf(Shape s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
std::string Describe(const ScreenBox& b) {
  std::ostringstream o;
  if (b.empty) return "(nothing)";
  o << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
  return o.str();
}
bool Inside(const ScreenBox& b, Shape s) {
  return !b.empty && b.min.x >= 0 && b.min.y >= 0 && b.max.x <= static_cast<float>(s.width) &&
         b.max.y <= static_cast<float>(s.height);
}

class InLevelLayout : public Journey {
 protected:
  // A returning player whose save has reached level `n`, holding one of each listed power;
  // the game launched again on that save, in a window.
  void LaunchInAWindowAtLevel(int n, const std::vector<int>& powers = {}, Shape window = {540, 960},
                              PlayMode mode = PlayMode::Path) {
    Launch(mode);
    if (HasFatalFailure()) return;
    UserProfile* p = UserProfile::Instance();
    while (UserProfile::UserCurrentLevel() < n) p->UpdateCurrentLevel();
    PowerUnlockRule::Apply();
    for (int id : powers) p->SetPowerCount(id, 1);
    Launch(mode, true, window.width, window.height);
  }
  Camera* LevelCamera() {
    GamePlay* g = GamePlay::Instance();
    return g ? g->MainCamera_GamePlay.Get() : nullptr;
  }
  ScreenBox SwimmerBox() {
    Camera* cam = LevelCamera();
    Transform* s = Swimmer();
    return cam && s ? ProjectedBounds(*cam, s->GetSceneObject()) : ScreenBox{};
  }
  ScreenBox BoatBox() {
    Camera* cam = LevelCamera();
    GamePlay* g = GamePlay::Instance();
    SceneObject* level = g ? g->currentLevelObject.Get() : nullptr;
    SceneObject* boat = level ? level->Find("Boat") : nullptr;
    EXPECT_NE(boat, nullptr) << "the level has no boat";
    return cam && boat ? ProjectedBounds(*cam, *boat) : ScreenBox{};
  }

  // The cue line as drawn now keeps clear of the boat, the swimmer and the shown buttons.
  void ExpectCueClear(Shape shape, const std::string& shot) {
    SCOPED_TRACE(NameOf(shape) + " " + shot);
    Picture(shot);
    const ScreenBox cue = DrawnBox(std::string(kHud) + "PlayCue/Text");
    ASSERT_FALSE(cue.empty) << "no cue line drawn";
    EXPECT_TRUE(Inside(cue, shape)) << Describe(cue);
    struct Thing {
      const char* what;
      ScreenBox box;
    };
    std::vector<Thing> things = {{"the boat", BoatBox()}, {"the swimmer", SwimmerBox()}};
    for (const char* button : {"Button_Restart", "Button_ResetPath"})
      if (Visible(std::string(kHud) + button)) things.push_back({button, DrawnBox(std::string(kHud) + button)});
    for (const Thing& t : things) {
      ASSERT_FALSE(t.box.empty) << t.what << " is not in sight";
      EXPECT_FALSE(cue.Overlaps(t.box)) << "\"" << TextOf(std::string(kHud) + "PlayCue/Text") << "\" at "
                                        << Describe(cue) << " runs over " << t.what << " at " << Describe(t.box);
    }
  }
};

// With three powers picked the power line is at its longest; in joystick mode the restart
// button and the stick are on the screen too.
class HudLayout : public InLevelLayout, public ::testing::WithParamInterface<PlayMode> {};

TEST_P(HudLayout, NothingOnTheScreenOverlapsWithThreePowersPickedAtAnyShape) {
  const PlayMode mode = GetParam();
  LaunchInAWindowAtLevel(6, {1, 2, 3}, {540, 960}, mode);
  if (HasFatalFailure()) return;
  for (int id : {1, 2, 3}) TapOn("Canvas/Screens/StartScreen/Powers/Power_" + std::to_string(id));
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  if (mode != PlayMode::Path) {
    Tap(OnScreen({-5, -2, 2}));  // the jump-in
    Wait(2);
    ASSERT_TRUE(Visible(std::string(kHud) + "Button_Restart"));
  }
  EXPECT_EQ(TextOf(std::string(kHud) + "ActivePowers"), "Extra Breath  \u00B7  Shark Shield\nBubble Trail");
  const Shape shapes[] = {{320, 568},  {360, 640}, {390, 844},  {412, 915},
                          {768, 1024}, {540, 960}, {1280, 720}, {915, 412}};
  const char* pieces[] = {"Slider_Health",    "BreathLabel",  "Slider_Star",  "LevelLabel", "Button_Restart",
                          "Button_ResetPath", "ActivePowers", "PlayCue/Text", "JoyStick"};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(NameOf(shape));
    ASSERT_TRUE(Resize(shape.width, shape.height));
    Picture(std::string("hud-") + (mode == PlayMode::Path ? "path-" : "joystick-") + NameOf(shape));
    std::vector<std::pair<std::string, ScreenBox>> drawn;
    for (const char* piece : pieces) {
      if (!Visible(std::string(kHud) + piece)) continue;
      const ScreenBox b = DrawnBox(std::string(kHud) + piece);
      if (b.empty) continue;
      EXPECT_TRUE(Inside(b, shape)) << piece << " at " << Describe(b) << " leaves the screen";
      drawn.emplace_back(piece, b);
    }
    ASSERT_GE(drawn.size(), mode == PlayMode::Path ? 7u : 8u) << "pieces of the screen were not drawn";
    for (size_t i = 0; i < drawn.size(); ++i)
      for (size_t j = i + 1; j < drawn.size(); ++j)
        EXPECT_FALSE(drawn[i].second.Overlaps(drawn[j].second))
            << drawn[i].first << " " << Describe(drawn[i].second) << " overlaps " << drawn[j].first << " "
            << Describe(drawn[j].second);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, HudLayout, ::testing::Values(PlayMode::Path, PlayMode::JoyStick),
                         [](const auto& p) { return p.param == PlayMode::Path ? "Path" : "Joystick"; });

// The designer's route on level 10 reaches the chest with the breath at 2, the last breath
// tick's bar still moving: the moment a low-breath flash used to start after the win.
TEST_F(InLevelLayout, OnceTheChestIsReachedNoDangerFlashPlaysAndTheHudStaysWhole) {
  LaunchInAWindowAtLevel(10, {}, {360, 640});
  if (HasFatalFailure()) return;
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  // What the in-level bar shows at the start: every part of it stays until the result screen.
  std::vector<std::string> parts = {"BreathLabel", "Slider_Health", "Slider_Star", "LevelLabel", "Button_ResetPath"};
  for (const char* child : {"Background", "Fill Area", "Fill Area/Fill", "Icon"})
    parts.push_back(std::string("Slider_Health/") + child);
  for (const std::string& p : parts) ASSERT_TRUE(Visible(kHud + p)) << p;

  GamePlay* g = GamePlay::Instance();
  SceneObject* level = g ? g->currentLevelObject.Get() : nullptr;
  DemoSolution* route = level ? level->GetComponent<DemoSolution>() : nullptr;
  ASSERT_TRUE(route && route->Strokes.size() == 1) << "level 10's route is one stroke";
  int breathAtChest = -1;
  struct OnChest {
    int* breath;
    void Reached(int) { *breath = GamePlay::Instance()->Health; }
  } onChest{&breathAtChest};
  GameEvents::TreasureReached.Subscribe(&onChest, &OnChest::Reached);
  std::vector<Vec3> stroke;
  for (const Vec3& p : route->Strokes.front().Points) stroke.emplace_back(-5, p.y, p.z);
  DrawThrough(stroke);
  const bool reached = WaitFor([&] { return breathAtChest >= 0; }, 30);
  GameEvents::TreasureReached.Unsubscribe(&onChest, &OnChest::Reached);
  ASSERT_TRUE(reached) << Story();
  ASSERT_LE(breathAtChest, 2) << "the chest was reached with breath to spare: no flash would be due";

  const double chestAt = Now();
  double flashAt = -1, brokenAt = -1;
  std::string broken;
  bool pictured = false;
  while (!Showing("LevelCompleteScreen")) {
    ASSERT_LT(Now() - chestAt, 10) << "no result screen\n" << Story();
    if (flashAt < 0 && Visible("Canvas/Image_FadeInout")) flashAt = Now() - chestAt;
    for (const std::string& p : parts)
      if (brokenAt < 0 && !Visible(kHud + p)) {
        brokenAt = Now() - chestAt;
        broken = p;
      }
    if (!pictured && Now() - chestAt > 0.8) {
      Picture("won-level-10");
      pictured = true;
    } else {
      Frames(1);
    }
  }
  EXPECT_LT(flashAt, 0) << "the low-breath flash shows " << flashAt << " s after the chest";
  EXPECT_LT(brokenAt, 0) << broken << " went " << brokenAt << " s after the chest";
}

// When a path has run out the line asks for a new one wherever the swimmer stopped.
TEST_F(InLevelLayout, TheDrawANewPathLineKeepsClearOfTheSwimmerWhereItStopped) {
  const Shape shapes[] = {{540, 960}, {1280, 720}, {320, 568}, {768, 1024}, {915, 412}};
  LaunchInAWindowAtLevel(1);
  if (HasFatalFailure()) return;
  PlayFromStartScreen();
  if (HasFatalFailure()) return;
  // Into the water, then up under the middle of the screen's top, where the line stands.
  DrawFromSwimmer({{-5, -0.9f, 3.2f}, {-5, -1.6f, 0.4f}});
  const std::string cue = std::string(kHud) + "PlayCue/Text";
  ASSERT_TRUE(WaitFor([&] { return Visible(cue) && TextOf(cue) == "Draw a new path"; }, 15)) << Story();
  for (const Shape& shape : shapes) {
    ASSERT_TRUE(Resize(shape.width, shape.height));
    ExpectCueClear(shape, "cue-again-" + NameOf(shape));
  }
}

class CueLayout : public InLevelLayout, public ::testing::WithParamInterface<int> {};

TEST_P(CueLayout, TheCueLineKeepsClearOfTheBoatTheSwimmerAndTheButtons) {
  const Shape shapes[] = {{540, 960}, {1280, 720}, {320, 568}, {768, 1024}, {915, 412}};
  LaunchInAWindowAtLevel(GetParam());
  if (HasFatalFailure()) return;
  TapOn("Canvas/Screens/StartScreen/Button_Start");
  ASSERT_TRUE(WaitFor([&] { return Showing("GamePlayScreen"); }, 5));
  // During a camera intro the line says a tap skips it; it must stay clear as the camera moves.
  GamePlay* g = GamePlay::Instance();
  ASSERT_NE(g, nullptr);
  if (WaitFor([&] { return g->IsIntroPlaying; }, 1)) {
    Wait(0.5);
    for (const Shape& shape : shapes) {
      ASSERT_TRUE(Resize(shape.width, shape.height));
      ExpectCueClear(shape, "cue-intro-" + std::to_string(GetParam()) + "-" + NameOf(shape));
    }
  }
  ASSERT_TRUE(WaitFor([&] { return heard_.started > 0; }, 15)) << Story();
  Frames(2);
  for (const Shape& shape : shapes) {
    ASSERT_TRUE(Resize(shape.width, shape.height));
    ExpectCueClear(shape, "cue-draw-" + std::to_string(GetParam()) + "-" + NameOf(shape));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CueLayout, ::testing::Range(1, 11),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace tp::journey
