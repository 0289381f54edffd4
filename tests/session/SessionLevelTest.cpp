/*
 * Checks the life of a level: its spawn from a template, replacement, missing content, restart,
 * failure, completion and the way back to the start screen. Boot builds the scene, but the level
 * appears only 0.1 s later, so most tests run 0.15 s before they look at it. The session owns the
 * level references and flags, the profile holds the level number and the play flag, and the screen
 * container's objects show which screen is up. Spawns that are asked for directly, by the
 * announcement or by a restart, take effect within the call.
 */
#include "session/LevelManager.h"
#include "SessionTestSupport.h"

namespace tp {
namespace {

struct SpawnCase {
  int level;
  PlayMode mode;
  // The expected name is the level number followed by a suffix for the mode: level 3 gives Level_3
  // in Path mode and Level_3_JoyStick in JoyStick mode.
  const char* root;  // fixture templates are named after their file
};

class SpawnPathTest : public SessionTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnPathTest, LoadsTheTemplateOfTheModeAndParksTheCamera) {
  const SpawnCase& c = GetParam();
  Boot(c.level, c.mode);
  platform.RunSeconds(0.15);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->Name(), c.root);
  EXPECT_EQ(Level()->Parent(), game->LevelParent.Get());
  EXPECT_EQ(game->MyPlayer.Get(), &Level()->Find("Player")->GetTransform());
  // The follower must come from the new level's own player; one left from an earlier level would
  // move the wrong object.
  EXPECT_EQ(Follower(), Level()->Find("Player")->GetComponent<WayPointManager>());
  EXPECT_EQ(game->Object_Chest.Get(), Level()->Find("Chest"));
  EXPECT_FALSE(game->Object_Chest->ActiveSelf()) << "the level manager hides the chest on activation";
  EXPECT_EQ(game->MyLineRenderer->GetSceneObject().Name(), "Line");
  EXPECT_FALSE(GameCamera().GetComponent<CameraMovement>()->Enabled());
  EXPECT_EQ(GameCamera().GetTransform().Position(), Vec3(-15, 2, 0));
  EXPECT_FALSE(Follower()->canMove);
  // Before the first lift the follower holds just the jump-in position and stands still.
  ASSERT_EQ(Follower()->WayPaths.size(), 1u);
  EXPECT_EQ(Follower()->WayPaths[0], Level()->Find("JumpIn")->GetTransform().Position());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Modes, SpawnPathTest,
                         ::testing::Values(SpawnCase{3, PlayMode::Path, "Level_3"},
                                           SpawnCase{3, PlayMode::JoyStick, "Level_3_JoyStick"},
                                           SpawnCase{3, PlayMode::JoyStickInWater, "Level_3_JoyStick_InWater"},
                                           SpawnCase{12, PlayMode::Path, "Level_12"}));

TEST_F(SessionTest, OutsideWaterAloneDoesNotChangeThePathTemplate) {
  Boot(3, PlayMode::Path);
  // Set before the delayed spawn runs, so the flag is already there when the template is chosen.
  game->IsObjectOutSideWater = true;
  platform.RunSeconds(0.15);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->Name(), "Level_3");
}

TEST_F(SessionTest, SpawnsATenthOfASecondAfterActivationWithoutAnAnnouncement) {
  Boot(1);
  EXPECT_FALSE(game->Button_AddCoin->ActiveSelf());
  // The two waits enclose the 0.1 s delay: nothing has spawned at 0.08 s, and the level is there
  // at 0.12 s.
  platform.RunSeconds(0.08);
  EXPECT_EQ(game->LevelParent->ChildCount(), 0);
  platform.RunSeconds(0.04);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->Name(), "Level_1");
}

TEST_F(SessionTest, TheLevelAnnouncementSpawnsTooAndTwoSpawnsInAFrameLeaveTheSecond) {
  Boot(1);
  platform.RunSeconds(0.15);
  SceneObject* first = Level();
  // The handler runs inside Raise, so the level has changed by the next line without a step.
  UserProfile::OnUserLevelUpdated.Raise("");
  SceneObject* second = Level();
  GamePlayTestAccess::Spawn(*game);
  SceneObject* third = Level();
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  // The children are counted once the frame with both spawns is over. By then a single level
  // remains, and the player, follower and chest references all have to point into it.
  platform.Step();
  ASSERT_EQ(game->LevelParent->ChildCount(), 1);
  EXPECT_EQ(game->LevelParent->GetChild(0), Level());
  EXPECT_EQ(game->MyPlayer->GetSceneObject().Parent(), Level());
  EXPECT_EQ(&Follower()->GetSceneObject(), &game->MyPlayer->GetSceneObject());
  EXPECT_EQ(game->Object_Chest->Parent(), Level());
}

TEST_F(SessionTest, ADeactivatedSessionNoLongerHearsTheAnnouncement) {
  Boot(1);
  platform.RunSeconds(0.15);
  SceneObject* spawned = Level();
  game->GetSceneObject().SetActive(false);
  UserProfile::OnUserLevelUpdated.Raise("");
  EXPECT_EQ(Level(), spawned);
}

TEST_F(SessionTest, ASecondSessionNeverReplacesTheFirst) {
  Boot(1);
  SceneObject* other = engine.CreateObject("SecondGamePlay");
  GamePlay* second = other->AddComponent<GamePlay>();
  // Sharing the parent makes a spawn by the second session visible as a second child.
  second->LevelParent = game->LevelParent;
  platform.RunSeconds(0.15);
  EXPECT_EQ(GamePlay::Instance(), game);
  EXPECT_EQ(game->LevelParent->ChildCount(), 1) << "only the registered session spawns";
}

// Missing content is reported by its asset path; the start screen stays and nothing breaks.
struct MissingCase {
  int level;
  const char* path;
};
class MissingLevelTest : public SessionTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingLevelTest, ReportsTheAssetPathAndStaysOnTheStartScreen) {
  Boot(GetParam().level);
  platform.RunSeconds(0.15);
  EXPECT_EQ(Level(), nullptr);
  // Exactly one error is expected: a failed spawn is reported once and not tried again on its own.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(GetParam().path), std::string::npos) << errors[0];
  // The start button's path ends in StartCameraAnimation: it must not start play.
  screens->StartScreen->SetActive(false);
  // The screens are switched to play by hand, so the checks below prove that StartCameraAnimation
  // itself brings the start screen back when there is no level.
  screens->GamePlayScreen->SetActive(true);
  game->StartCameraAnimation();
  platform.StepFrames(3);
  EXPECT_FALSE(profile->IsGameStart);
  EXPECT_TRUE(Active(&ScreenContainer::StartScreen));
  EXPECT_FALSE(Active(&ScreenContainer::GamePlayScreen));
}

INSTANTIATE_TEST_SUITE_P(Content, MissingLevelTest,
                         ::testing::Values(MissingCase{9, "LevelPrefab/Level_9"},    // no template
                                           MissingCase{2, "LevelPrefab/Level_2"},    // no camera entry
                                           MissingCase{5, "LevelPrefab/Level_5"}));  // no character

TEST_F(SessionTest, AFailedSpawnKeepsTheLevelThatWasThere) {
  Boot(1);
  platform.RunSeconds(0.15);
  SceneObject* kept = Level();
  // Level 9 has no template, so this spawn fails while a good level is in place; the old level
  // must not be given up before the new one is ready.
  profile->ActualLevelToLoad = 9;
  GamePlayTestAccess::Spawn(*game);
  platform.Step();
  EXPECT_EQ(Level(), kept);
  EXPECT_EQ(game->LevelParent->ChildCount(), 1);
}

TEST_F(SessionTest, RestartShowsTheCoverForOneSecondThenResetsTheLevel) {
  BootPlaying(1);
  SceneObject* before = Level();
  screens->StartScreen->SetActive(false);
  screens->GamePlayScreen->SetActive(true);
  // Each field gets a value that differs from its reset value, so a reset that skips one of them
  // shows up below.
  game->Health = 3;
  game->CollectedStar = 2;
  game->fingerID = 4;
  game->MouseDown = true;
  game->ListOfLinePoints = {Plane(0, 0), Plane(1, 1)};
  game->isFirstTime = false;
  game->IsJumpInWaterCompleted = true;
  game->isJumpCompleted = true;
  profile->IsGameStart = false;  // the restart button clears it first

  game->RestartLevel();
  EXPECT_TRUE(Active(&ScreenContainer::LoadingScreen));
  EXPECT_FALSE(Active(&ScreenContainer::GamePlayScreen));
  // The drawing is cleared and the level replaced within the call, while the cover is already up;
  // play begins only after the cover falls.
  EXPECT_TRUE(game->ListOfLinePoints.empty());
  EXPECT_NE(Level(), before);
  // The checks at 0.95 s and 1.05 s enclose the one second of the cover.
  platform.RunSeconds(0.95);
  EXPECT_TRUE(Active(&ScreenContainer::LoadingScreen));
  platform.RunSeconds(0.1);
  EXPECT_FALSE(Active(&ScreenContainer::LoadingScreen));
  EXPECT_TRUE(Active(&ScreenContainer::GamePlayScreen));
  EXPECT_EQ(game->Health, 10);
  EXPECT_EQ(game->CollectedStar, 0);
  EXPECT_EQ(game->fingerID, -1);
  EXPECT_FALSE(game->MouseDown);
  EXPECT_TRUE(game->ListOfLinePoints.empty());
  EXPECT_TRUE(game->isFirstTime);
  EXPECT_FALSE(game->IsJumpInWaterCompleted);
  EXPECT_FALSE(game->isJumpCompleted);
  // A leftover last point could swallow the next first touch, since a touch within a tenth of it
  // adds no point.
  EXPECT_EQ(game->lastPos, GamePlay::NoPointVector());
  EXPECT_TRUE(profile->IsGameStart) << "level 1 has no intro, so play starts at once";
  EXPECT_TRUE(GameCamera().GetComponent<CameraMovement>()->Enabled());
}

TEST_F(SessionTest, LevelFailPlaysTheFailSoundBeforeTheFailedScreen) {
  BootPlaying(1);
  screens->GamePlayScreen->SetActive(true);
  // Stays 99 if the screen is never activated, so the check below fails then too.
  size_t soundsWhenShown = 99;
  EnableProbe* probe = screens->LevelFailedScreen->AddComponent<EnableProbe>();
  // Runs while the failed screen is being activated and counts the fail sounds played up to that
  // moment. Counting after LevelFail returns could not tell the order of the two.
  probe->onEnable = [&] { soundsWhenShown = platform.Calls().Count("audio.oneshot Sounds/LevelFail"); };
  game->LevelFail();
  EXPECT_EQ(soundsWhenShown, 1u);
  EXPECT_FALSE(profile->IsGameStart);
  EXPECT_FALSE(Active(&ScreenContainer::GamePlayScreen));
  EXPECT_TRUE(Active(&ScreenContainer::LevelFailedScreen));
}

TEST_F(SessionTest, LevelCompleteIsSilentAndShowsTheCompleteScreen) {
  BootPlaying(1);
  screens->GamePlayScreen->SetActive(true);
  GamePlayTestAccess::LevelComplete(*game);
  EXPECT_EQ(platform.Calls().Count("audio."), 0u);
  EXPECT_FALSE(profile->IsGameStart);
  EXPECT_TRUE(Active(&ScreenContainer::LevelCompleteScreen));
  EXPECT_FALSE(Active(&ScreenContainer::GamePlayScreen));
}

TEST_F(SessionTest, NextButtonReturnsToTheStartScreenWithAFreshLevel) {
  BootPlaying(3);
  SceneObject* played = Level();
  screens->StartScreen->SetActive(false);
  screens->LevelFailedScreen->SetActive(true);
  game->OnNextbuttonPressed();
  EXPECT_FALSE(Active(&ScreenContainer::LevelFailedScreen));
  EXPECT_FALSE(Active(&ScreenContainer::LevelCompleteScreen));
  EXPECT_FALSE(Active(&ScreenContainer::GamePlayScreen));
  EXPECT_TRUE(Active(&ScreenContainer::StartScreen));
  // The profile still says level 3, so the same template is loaded again: a new object with the
  // old name.
  EXPECT_NE(Level(), played);
  EXPECT_EQ(Level()->Name(), "Level_3");
}

TEST_F(SessionTest, ScreenContainerSwitchesAndKeepsItsFirstInstance) {
  Boot(1);
  // A later container exists but does not take over the shared instance, so callers keep reaching
  // the screens of the main scene.
  ScreenContainer* second = engine.CreateObject("Other")->AddComponent<ScreenContainer>();
  EXPECT_EQ(ScreenContainer::Instance(), screens);
  EXPECT_NE(second, screens);
  screens->OnHomeButtonPressed();
  EXPECT_TRUE(Active(&ScreenContainer::StartScreen));
  screens->ManageStoreScreen(true);
  EXPECT_TRUE(Active(&ScreenContainer::StoreScreen));
  EXPECT_TRUE(Active(&ScreenContainer::StartScreen)) << "the store lies over the start screen";
  screens->ManageSettingScreen(true);
  screens->ManageSettingScreen(false);
  EXPECT_FALSE(Active(&ScreenContainer::SettingScreen));
  // Starts from the complete screen with the start screen hidden, so the home button has to change
  // both.
  screens->LevelCompleteScreen->SetActive(true);
  screens->StartScreen->SetActive(false);
  screens->OnHomeButtonPressed();
  EXPECT_FALSE(Active(&ScreenContainer::LevelCompleteScreen));
  EXPECT_TRUE(Active(&ScreenContainer::StartScreen));
}

}  // namespace
}  // namespace tp
