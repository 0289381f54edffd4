// The text and image flyers: hold, rise, fade, switch off; restarts and the outline.
#include "MainSceneFixture.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "ui/ImageFlyerEffect.h"
#include "ui/TextFlyerEffect.h"

namespace tp {
namespace {

// A bare flyer under a parent with a sibling, without the rest of the scene.
class Flyers : public ::testing::Test {
 protected:
  Flyers() : platform(engine) { RegisterAllTypes(); }

  TextFlyerEffect& MakeText(bool withOutline, float fadeSpeed = 1) {
    parent = engine.CreateObject("Hud");
    engine.CreateObject("Sibling", parent);
    SceneObject* o = engine.CreateObject("Flyer", parent);
    o->SetActive(false);
    text = o->AddComponent<Text>();
    text->color = {1, 0.8f, 0.2f, 1};
    if (withOutline) {
      outline = o->AddComponent<Outline>();
      outline->effectColor = {0.4f, 0.2f, 0, 1};
    }
    auto* f = o->AddComponent<TextFlyerEffect>();
    f->myTextComponent = text;
    f->myOutlineComponent = outline;
    f->initialOutlineColor = {0.4f, 0.2f, 0, 1};
    f->fadeSpeed = fadeSpeed;
    f->msg = "Great!";
    o->GetTransform().SetLocalPosition({3, 4, 0});
    return *f;
  }
  float Y(const Component& c) const { return c.GetTransform().Position().y; }
  // Steps until the flyer's object is switched off; the game time it took.
  double TimeUntilOff(const Component& c, double limit = 6) {
    const double t0 = engine.GameTime();
    while (c.GetSceneObject().ActiveSelf() && engine.GameTime() - t0 < limit) platform.Step();
    return engine.GameTime() - t0;
  }

  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform;
  SceneObject* parent = nullptr;
  Text* text = nullptr;
  Outline* outline = nullptr;
};

TEST_F(Flyers, HoldsOneSecondThenRisesFadesAndSwitchesOff) {
  struct Case {
    float fadeSpeed;
    double off;
  };
  for (Case c : {Case{1, 1.98}, Case{2, 2.93}}) {
    SCOPED_TRACE(c.fadeSpeed);
    TextFlyerEffect& f = MakeText(false, c.fadeSpeed);
    f.GetSceneObject().SetActive(true);
    EXPECT_EQ(text->text, "Great!");
    EXPECT_EQ(f.GetTransform().LocalPosition(), Vec3(0, 0, 0));
    const double t0 = engine.GameTime();
    while (engine.GameTime() - t0 < 0.99) {
      platform.Step();
      ASSERT_FLOAT_EQ(text->color.a, 1.0f);
      ASSERT_FLOAT_EQ(Y(f), 0.0f);
    }
    platform.RunSeconds(0.3);
    EXPECT_GT(Y(f), 5.0f);  // rising at 50 per second
    EXPECT_LT(text->color.a, 1.0f);
    // The fade starts in the first frame after the hold and switches off at alpha 0.05, a
    // frame or two after the fade's 95 % point.
    EXPECT_NEAR(engine.GameTime() - t0 + TimeUntilOff(f), c.off, 0.06);
    EXPECT_LE(text->color.a, 0.05f);
    engine.DestroyAllImmediate();
  }
}

TEST_F(Flyers, StartTextFlyerRestartsAtTheOriginOnTopAndRisesAtOnce) {
  TextFlyerEffect& f = MakeText(true);
  f.GetSceneObject().SetActive(true);
  platform.RunSeconds(1.5);  // mid fade
  ASSERT_LT(text->color.a, 0.8f);
  f.GetSceneObject().SetSiblingIndex(0);
  f.StartTextFlyer("Awesome!");
  EXPECT_EQ(text->text, "Awesome!");
  EXPECT_EQ(f.GetSceneObject().GetSiblingIndex(), parent->ChildCount() - 1);
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
  EXPECT_EQ(outline->effectColor, (Color{0.4f, 0.2f, 0, 1}));
  EXPECT_EQ(f.GetTransform().LocalPosition(), Vec3(0, 0, 0));
  platform.Step();
  EXPECT_GT(Y(f), 0.0f);  // rises from the first frame
  platform.RunSeconds(0.9);
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);  // the fade waits its second
  platform.RunSeconds(0.4);
  EXPECT_LT(text->color.a, 1.0f);
  // A message set while showing waits for the next activation.
  f.msg = "Later";
  f.GetSceneObject().SetActive(true);
  EXPECT_EQ(text->text, "Awesome!");
}

TEST_F(Flyers, OutlineFadesWithTheTextAndIsRestoredOnTheNextShowing) {
  struct Case {
    bool withOutline;
  };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.withOutline);
    TextFlyerEffect& f = MakeText(c.withOutline);
    f.GetSceneObject().SetActive(true);
    platform.RunSeconds(1.5);
    if (outline) {
      EXPECT_FLOAT_EQ(outline->effectColor.a, text->color.a);
      EXPECT_FLOAT_EQ(outline->effectColor.r, 0.4f);  // keeps its own colour
    }
    EXPECT_FLOAT_EQ(text->color.r, 1.0f);
    TimeUntilOff(f);
    f.GetSceneObject().SetActive(true);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    if (outline) {
      EXPECT_EQ(outline->effectColor, (Color{0.4f, 0.2f, 0, 1}));
    }
    engine.DestroyAllImmediate();
    outline = nullptr;
  }
}

TEST_F(Flyers, ImageFlyerResetsItsAnchoredPositionAndFades) {
  SceneObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  SceneObject* o = engine.CreateObject("Emoji", canvas);
  o->SetActive(false);
  auto* rect = o->AddComponent<RectTransform>();
  rect->SetAnchoredPosition({40, 90});
  auto* image = o->AddComponent<Image>();
  image->color.a = 0.3f;
  auto* f = o->AddComponent<ImageFlyerEffect>();
  f->myImageComponent = image;
  o->SetActive(true);
  EXPECT_EQ(rect->GetAnchoredPosition(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  EXPECT_NEAR(TimeUntilOff(*f), 1.98, 0.06);
  f->StartTextFlyer("ignored");
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_TRUE(f->canMove);
  EXPECT_FALSE(f->canFade);
}

}  // namespace
}  // namespace tp
