/*
 * Checks how the game camera behaves before and during play, and how the flash image fades. The
 * intro tests boot a level, wait out the spawn delay, call StartCameraAnimation themselves and
 * step until the profile's play flag rises. The follow tests put the player at a height and read
 * the camera one frame later, and the flash test samples the image's alpha frame by frame.
 */
#include <algorithm>

#include "platform/ui/Image.h"
#include "SessionTestSupport.h"

namespace tp {
namespace {

struct IntroCase {
  int level;
  // Seconds of glide each way; the pause at the far point adds another 0.5.
  float perDirection;
};
class CameraIntroTest : public SessionTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(CameraIntroTest, GlidesOutPausesAndBackBeforePlayStarts) {
  const float d = GetParam().perDirection;
  Boot(GetParam().level);
  platform.RunSeconds(0.15);
  game->ApplyLevelStartReset();
  const double start = engine.GameTime();
  game->StartCameraAnimation();
  EXPECT_FALSE(profile->IsGameStart);
  // The extra 0.25 s lands in the middle of the 0.5 s pause, so a few frames of drift either way
  // do not matter.
  platform.RunSeconds(d + 0.25);  // in the pause at the far point
  EXPECT_EQ(GameCamera().GetTransform().Position(), Vec3(-15, -6, 0));
  EXPECT_FALSE(profile->IsGameStart);
  while (!profile->IsGameStart && engine.GameTime() - start < 10) platform.Step();
  const double took = engine.GameTime() - start;
  // With 2 s per direction, play may start no earlier than 4.5 s and must start before 4.6 s.
  EXPECT_GE(took, 2 * d + 0.5);
  EXPECT_LT(took, 2 * d + 0.5 + 0.1) << "only a few frames beyond the glide";
  EXPECT_TRUE(GameCamera().GetComponent<CameraMovement>()->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraIntroTest, ::testing::Values(IntroCase{3, 1}, IntroCase{4, 2}, IntroCase{7, 3}));

TEST_F(SessionTest, WithoutAnIntroPlayStartsAtOnceFromTheStartPosition) {
  Boot(1);
  platform.RunSeconds(0.15);
  game->StartCameraAnimation();
  EXPECT_TRUE(profile->IsGameStart);
  EXPECT_EQ(GameCamera().GetTransform().Position(), Vec3(-15, 2, 0));
}

struct FollowCase {
  float playerY;
  float cameraY;
};
class FollowCameraTest : public SessionTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowCameraTest, HeightFollowsInsideTheBandWithFixedXAndZ) {
  BootPlaying(1);
  CameraMovement* follow = GameCamera().GetComponent<CameraMovement>();
  follow->SetEnabled(true);  // band from the level's entry: y 2 down to -6, offset 1
  PlayerT().SetPosition(Vec3(-5, GetParam().playerY, 7));
  platform.Step();
  EXPECT_EQ(GameCamera().GetTransform().Position(), Vec3(-15, GetParam().cameraY, 0));
}

// The camera height is the player's y plus 1, held between -6 and 2: y 5 gives 6 and is cut to 2,
// y -2 gives -1, and y -20 gives -19 and is raised to -6.
INSTANTIATE_TEST_SUITE_P(Heights, FollowCameraTest,
                         ::testing::Values(FollowCase{5, 2}, FollowCase{1, 2}, FollowCase{-2, -1}, FollowCase{-7, -6},
                                           FollowCase{-20, -6}));

TEST_F(SessionTest, AFlashOnATransparentImageEndsTransparentAndHidden) {
  Boot(1);
  SceneObject* flash = game->Image_FadeInout.Get();
  Image* image = flash->AddComponent<Image>();
  image->color = Color{1, 0, 0, 0};
  game->ImageFadeInOut();
  float highest = 0;
  double opaqueAt = -1;
  const double start = engine.GameTime();
  do {
    platform.Step();
    // Only the first fully opaque frame is kept; if none comes, the value stays -1 and the timing
    // check below fails.
    if (image->color.a == 1.0f && opaqueAt < 0) opaqueAt = engine.GameTime() - start;
    highest = std::max(highest, image->color.a);
  } while (flash->ActiveSelf() && engine.GameTime() - start < 3);
  EXPECT_EQ(highest, 1.0f);
  EXPECT_NEAR(opaqueAt, 0.5, 0.1) << "fades in over about half a second";
  EXPECT_NEAR(engine.GameTime() - start, 1.0, 0.1);
  EXPECT_FALSE(flash->ActiveSelf());
  EXPECT_EQ(image->color.a, 0.0f);
  EXPECT_EQ(image->color.r, 1.0f);
}

}  // namespace
}  // namespace tp
