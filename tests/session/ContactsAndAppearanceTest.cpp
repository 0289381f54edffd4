// Head contact dispatch, the character follower, and dresses and flyers.
#include <glm/geometric.hpp>

#include "HazardsWorld.h"
#include "session/FollowMovingObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "ui/TextFlyerEffect.h"

namespace tp {
namespace {

class ContactTest : public HazardsWorld {
 protected:
  void SetUp() override { Load(PlayMode::JoyStick); }
  // A creature-like volume with the given name, far from everything else.
  SceneObject* Volume(const std::string& name, Vec3 at) {
    SceneObject* o = engine.CreateObject(name, level);
    o->GetTransform().SetPosition(at);
    o->AddComponent<SphereCollider>()->isTrigger = true;
    o->AddComponent<AnimalsAnimationEvents>();
    o->AddComponent<Animator>();
    return o;
  }
  void HeadAt(const Vec3& p) {
    PutCharacter(p - Vec3(0, 0.4f, 0));
    platform.StepFrames(2);
  }
  size_t Vibrations() const { return Count("haptics"); }
};

TEST_F(ContactTest, CreatureNamesDecideTheCaptureInOrder) {
  struct Case {
    const char* name;
    bool caught;
    const char* landing;  // where the marker ends, or null
  };
  const Case cases[] = {
      {"Krake_Puffe_7", true, "SeaAnimals/KrakeUpPosition"},  // kraken first
      {"Puffe_Krake_", true, "SeaAnimals/KrakeUpPosition"},
      {"Puffe_9", true, nullptr},
      {"Octopus_2", true, nullptr},
      {"Krake", false, nullptr},
      {"Puffe", false, nullptr},
  };
  Play();
  float z = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* v = Volume(c.name, Vec3(-5, -3, z += 3));
    if (std::string(c.name).rfind("Octopus_", 0) == 0) engine.CreateObject("OctopusUpPosition", v);
    platform.Step();  // the new creature starts its patrol first
    const size_t before = Vibrations();
    HeadAt(v->GetTransform().Position());
    EXPECT_EQ(game->IsCaughtbyAnyAnimal, c.caught);
    EXPECT_EQ(v->GetComponent<AnimalsAnimationEvents>()->PlayingAttackAnimation, c.caught);
    EXPECT_EQ(AnimalState(v), c.caught ? CreatureAnimation::Attack : CreatureAnimation::Patrol);
    EXPECT_EQ(Vibrations() > before, c.caught);
    if (c.landing) {
      platform.RunSeconds(1.2);
      EXPECT_LT(glm::distance(Marker().Position(), Find(c.landing)->GetTransform().Position()), 0.1f);
    }
    // Let the capture end before the next case.
    RunUntil([&] { return !game->IsCaughtbyAnyAnimal && !game->CaughtByOctopus; }, 5.0);
    v->SetActive(false);
  }
}

TEST_F(ContactTest, CreaturesAreIgnoredBeforePlayAndDuringACapture) {
  SceneObject* krake = Find("SeaAnimals/Krake_1");
  SceneObject* puffer = Find("SeaAnimals/Puffe_1");
  HeadAt(krake->GetTransform().Position());  // not started yet
  EXPECT_FALSE(game->IsCaughtbyAnyAnimal);
  EXPECT_FALSE(krake->GetComponent<AnimalsAnimationEvents>()->PlayingAttackAnimation);
  EXPECT_EQ(Vibrations(), 0u);
  Play();
  PutCharacter(Vec3(-5, -1, 12));
  platform.Step();
  HeadAt(krake->GetTransform().Position());
  ASSERT_TRUE(game->IsCaughtbyAnyAnimal);
  const size_t vibrations = Vibrations();
  HeadAt(puffer->GetTransform().Position());
  EXPECT_FALSE(puffer->GetComponent<AnimalsAnimationEvents>()->PlayingAttackAnimation);
  EXPECT_EQ(AnimalState(puffer), CreatureAnimation::Patrol);
  EXPECT_EQ(Vibrations(), vibrations);
}

TEST_F(ContactTest, StarIsTakenOnceAndOnlyInPlay) {
  SceneObject* star = Find("Star_1");
  SceneObject* pickup = star->Find("StarParent");
  const Vec3 at = pickup->GetTransform().Position();
  HeadAt(at);
  EXPECT_TRUE(pickup->ActiveSelf());  // before play it stays
  EXPECT_EQ(game->CollectedStar, 0);
  PutCharacter(Vec3(-5, -1, 12));
  platform.Step();
  Play();
  HeadAt(at);
  EXPECT_EQ(game->CollectedStar, 1);
  EXPECT_FALSE(pickup->ActiveSelf());
  EXPECT_FALSE(star->GetChild(1)->ActiveSelf());
  EXPECT_TRUE(star->Find("StarParticle")->ActiveSelf());
  EXPECT_EQ(Count("audio.oneshot Sounds/CoinCollect"), 1u);
  PutCharacter(Vec3(-5, -1, 12));
  platform.Step();
  HeadAt(at);
  EXPECT_EQ(game->CollectedStar, 1);
  platform.RunSeconds(1.5);
  EXPECT_FLOAT_EQ(Bar("Slider_Star").GetValue(), 0.28f);
}

TEST_F(ContactTest, BubbleEntersOutsidePlayButLeavesOnlyInPlay) {
  SceneObject* bubble = Find("BubbleSphere");
  SceneObject* visual = bubble->GetChild(0);
  HeadAt(bubble->GetTransform().Position());
  EXPECT_TRUE(visual->ActiveSelf());
  HeadAt(Vec3(-5, -1, 12));
  EXPECT_TRUE(visual->ActiveSelf());  // leaving outside play does nothing
  Play();
  HeadAt(bubble->GetTransform().Position());
  HeadAt(Vec3(-5, -1, 12));
  EXPECT_FALSE(visual->ActiveSelf());
  EXPECT_TRUE(game->IsPlayerInWater);
}

TEST_F(ContactTest, SurfaceExitCountsOnlyWhenTheHeightChanged) {
  Play();
  // Sideways through the surface: in and out at the same height.
  HeadAt(Vec3(-5, 0, -20));
  HeadAt(Vec3(-5, 0, 40));
  EXPECT_FALSE(game->IsPlayerInWater);
  // Down through it.
  HeadAt(Vec3(-5, 0.3f, -10));
  HeadAt(Vec3(-5, 0, -10));
  HeadAt(Vec3(-5, -0.5f, -10));
  EXPECT_TRUE(game->IsPlayerInWater);
  EXPECT_TRUE(game->Particle_Bubble->ActiveSelf());
}

class FollowerTest : public HazardsWorld {
 protected:
  void SetUp() override {
    Load(PlayMode::JoyStick);
    Play();
    follower = Holder().GetSceneObject().GetComponent<FollowMovingObject>();
    ASSERT_NE(follower, nullptr);
  }
  FollowMovingObject* follower = nullptr;
};

TEST_F(FollowerTest, IdleUntilTheJumpInAndWhileTheOctopusHolds) {
  const Vec3 start = Holder().Position();
  Marker().SetPosition(start + Vec3(0, -2, 0));
  platform.StepFrames(5);
  EXPECT_EQ(Holder().Position(), start);  // path mode until the jump-in
  game->IsJumpInWaterCompleted = true;
  game->CaughtByOctopus = true;
  platform.StepFrames(5);
  EXPECT_EQ(Holder().Position(), start);
  game->CaughtByOctopus = false;
  platform.Step();
  EXPECT_LT(Holder().Position().y, start.y);
}

TEST_F(FollowerTest, DeadZoneHoldsAndAFullShareJumpsOntoTheMarker) {
  game->IsJumpInWaterCompleted = true;
  const Vec3 start = Holder().Position();
  const Quat heading = Holder().Rotation();
  Marker().SetPosition(start + Vec3(0, 0, follower->stopDistanceBuffer * 0.5f));
  platform.StepFrames(3);
  EXPECT_EQ(Holder().Position(), start);
  EXPECT_EQ(Holder().Rotation(), heading);
  follower->movingSpeed = 120;  // frame time x speed = 2
  Marker().SetPosition(start + Vec3(0, -1, -1));
  platform.Step();
  EXPECT_EQ(Holder().Position(), Marker().Position());
  EXPECT_EQ(Holder().Rotation(), heading);  // nothing left to look along
  follower->movingSpeed = 6;
  Marker().SetPosition(Holder().Position() + Vec3(0, 0, -3));
  platform.Step();
  EXPECT_NEAR(follower->distance, 3.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(Holder().Position(), Marker().Position()), 3.0f * (1 - 6.0f / 60.0f), 1e-3f);
}

class AppearanceTest : public HazardsWorld {
 protected:
  void SetUp() override { Load(PlayMode::Path); }
  std::string Dress(SceneObject* character) const {
    auto* r = character->Find("Stick_Man")->GetComponent<SkinnedMeshRenderer>();
    auto t = r->GetMainTexture();
    return t ? t->path : std::string();
  }
  SceneObject* Bot(int i) const { return SceneFind("Bots/Bot_" + std::to_string(i)); }
};

TEST_F(AppearanceTest, PlayerWearsTheEquippedDress) {
  profile->CharacterID = 1;
  profile->DressID = 3;
  game->SetTextureToCatcherFromStore(false);
  EXPECT_EQ(Dress(&Character().GetSceneObject()), "Textures/Dress_3");
  game->MyPlayer.Reset();  // no level yet: nothing to dress
  profile->DressID = 1;
  game->SetTextureToCatcherFromStore(true);
  EXPECT_EQ(Dress(Find("CharacterParent/Player")), "Textures/Dress_3");
}

TEST_F(AppearanceTest, BotsWearTwoOtherDistinctDresses) {
  profile->CharacterID = 1;
  profile->DressID = 2;
  for (int round = 0; round < 10; ++round) {
    game->ChangeBotDress();
    const std::string a = Dress(Bot(1)), b = Dress(Bot(2));
    EXPECT_NE(a, b);
    for (const std::string& d : {a, b}) EXPECT_TRUE(d == "Textures/Dress_1" || d == "Textures/Dress_3") << d;
  }
  EXPECT_EQ(Dress(Bot(0)), "");
}

TEST_F(AppearanceTest, TooFewDressesLeaveTheBotsAsTheyAre) {
  profile->CharacterID = 2;  // two dresses only
  profile->DressID = 1;
  game->ChangeBotDress();
  EXPECT_EQ(Dress(Bot(1)), "");
  EXPECT_EQ(Dress(Bot(2)), "");
}

TEST_F(AppearanceTest, EmojiPictureByType) {
  auto* picture = SceneFind("Hud/FlyerEmoji/Picture")->GetComponent<Image>();
  SceneObject* flyer = SceneFind("Hud/FlyerEmoji");
  struct Case {
    const char* type;
    std::vector<std::string> allowed;  // empty: the picture stays as it was
  };
  const Case cases[] = {
      {"Happy", {"Sprites/Happy_1", "Sprites/Happy_2"}}, {"Sad", {"Sprites/Sad_1"}}, {"", {}}, {"happy", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    flyer->SetActive(false);
    const auto before = picture->sprite;
    game->EnableFlyingEmoji(c.type);
    EXPECT_TRUE(flyer->ActiveSelf());
    if (c.allowed.empty()) {
      EXPECT_EQ(picture->sprite, before);
    } else {
      ASSERT_NE(picture->sprite, nullptr);
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), picture->sprite->path), c.allowed.end());
    }
  }
}

TEST_F(AppearanceTest, TextFlyerShowsAPraiseNeverTheArgument) {
  SceneObject* flyer = SceneFind("Hud/FlyerText");
  game->EnableFlyerText("ignored");
  EXPECT_TRUE(flyer->ActiveSelf());
  const std::string msg = flyer->GetComponent<TextFlyerEffect>()->msg;
  EXPECT_TRUE(msg == "Great!" || msg == "Awesome!") << msg;
  flyer->SetActive(false);
  game->ListOfPositiveText.clear();
  game->EnableFlyerText("x");
  EXPECT_FALSE(flyer->ActiveSelf());
}

}  // namespace
}  // namespace tp
