/*
 * Exercises the UI through a whole engine: canvas scaling and anchored layout, hit testing and
 * draw order, and the button, slider and input field. The fixture gives every test a canvas, and
 * its helpers add elements and play touches through the platform, one frame for each phase. Bound
 * methods of the Receiver component leave a line in Calls(), which is how a test sees that a click
 * or the end of an edit arrived. Expected positions are in screen pixels with y growing upwards,
 * and tests that set no size of their own rely on a 720 x 1280 screen at scale 1, whose middle is
 * {360, 640}.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/assets/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvents.h"

namespace tp::test {
namespace {

class UiTest : public WorldTest {
 protected:
  UiTest() {
    canvasObject = engine.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  // An element with an image: anchors, pivot, anchored position and size in canvas units.
  RectTransform* Element(SceneObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                         Vec2 pos, Vec2 size, bool image = true) {
    SceneObject* o = engine.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    // The image is the graphic that hit testing and drawing work on; an element without one has
    // only a rectangle.
    if (image) o->AddComponent<Image>();
    return rt;
  }
  RectTransform* Centered(SceneObject* parent, const std::string& name, Vec2 size) {
    return Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  }
  void Tap(Vec2 at) { Tap(at, at); }
  // Each phase gets a frame of its own, so the widgets see a press, a move and a release in turn
  // instead of all three at once. The move is sent even when both points are the same.
  void Tap(Vec2 down, Vec2 up) {
    platform.TouchDown(0, down);
    platform.Step();
    platform.TouchMove(0, up);
    platform.Step();
    platform.TouchUp(0);
    platform.Step();
  }
  void Screen(int w, int h) {
    engine.GetDevices().screen = {w, h};
    // A frame of no duration lets the canvas take up the new size before the test reads any
    // rectangle, without moving time on.
    engine.Step(0);
  }

  SceneObject* canvasObject;
  Canvas* canvas;
};

void ExpectRect(const ScreenRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 0.01f);
  EXPECT_NEAR(r.min.y, min.y, 0.01f);
  EXPECT_NEAR(r.max.x, max.x, 0.01f);
  EXPECT_NEAR(r.max.y, max.y, 0.01f);
}

// Three ways of anchoring are followed through the sizes. On 1280 x 720 the Coins corner sits at
// {1260, 690} and its opposite one at {1060, 590}. The Panel stretches with its parent, so a size
// of -40 means 20 units less on each side. The Label hangs on the Panel's lower left corner: 20 +
// 10 = 30, and 30 + 50 = 80 across.
TEST_F(UiTest, AnchoredRectanglesKeepTheirCornersAtAnyScreenSize) {
  RectTransform* topRight = Element(canvasObject, "Coins", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
  RectTransform* inset = Element(canvasObject, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  RectTransform* child = Element(&inset->GetSceneObject(), "Label", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 20});
  struct Case {
    int w, h;
    float scale;
  };
  // 720 x 1280 is the reference; 1280 x 720 keeps scale 1 with match 0.5; twice the size doubles it.
  for (Case c : {Case{720, 1280, 1}, Case{1280, 720, 1}, Case{1440, 2560, 2}, Case{720, 1280, 1}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen(c.w, c.h);
    float W = static_cast<float>(c.w), H = static_cast<float>(c.h), s = c.scale;
    // On 1280 x 720 the width ratio is 1.78 and the height ratio 0.56. Their geometric mean is 1,
    // while a plain average would give 1.17, so this row pins down how the two are blended. The
    // last row returns to the first size to show that nothing of the earlier ones sticks.
    EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f);
    ExpectRect(topRight->GetScreenRect(), {W - 220 * s, H - 130 * s}, {W - 20 * s, H - 30 * s});
    ExpectRect(inset->GetScreenRect(), {20 * s, 20 * s}, {W - 20 * s, H - 20 * s});
    ExpectRect(child->GetScreenRect(), {30 * s, 30 * s}, {80 * s, 50 * s});
  }
}

TEST_F(UiTest, AFitInsideCanvasFollowingTheHeightStaysWithinANarrowScreen) {
  // At 1 the scale follows the height alone, unless fitInside steps in.
  canvas->matchWidthOrHeight = 1;
  struct Case {
    int w, h;
    bool fit;
    float scale;
  };
  // A phone narrower than 9:16 (390 x 844) would push a height-following layout off both
  // sides; fitting inside follows the width there, and the height everywhere else.
  for (Case c : {Case{390, 844, false, 844.0f / 1280}, Case{390, 844, true, 390.0f / 720}, Case{540, 960, true, 0.75f},
                 Case{1280, 720, true, 720.0f / 1280}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.fit ? " fit" : ""));
    canvas->fitInside = c.fit;
    Screen(c.w, c.h);
    // With fitInside the smaller of the two ratios wins. For 390 x 844 these are 390 / 720 = 0.54
    // and 844 / 1280 = 0.66; at 0.66 the 720 units of the reference would need about 475 px.
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    if (c.fit) {
      // Size is in canvas units, so the screen width is divided by the scale: 390 / 0.5417 = 720.
      // The two checks together say that the canvas is no wider than the screen and still has room
      // for the whole reference width.
      EXPECT_LE(canvas->Size().x, static_cast<float>(c.w) / c.scale + 0.01f);
      EXPECT_GE(canvas->Size().x, 720 - 0.01f);
    }
  }
}

TEST_F(UiTest, MovingAnElementsTransformMovesItsAnchoredPosition) {
  RectTransform* flyer = Element(canvasObject, "Flyer", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
  flyer->GetTransform().Translate({0, 50, 0});  // world units are pixels; scale 1 here
  // The offset began at -30, and moving up by 50 gives 20.
  EXPECT_NEAR(flyer->AnchoredPosition().y, 20, 1e-3f);
  Screen(1440, 2560);  // the moved offset follows the corner and the scale
  // At scale 2 the offset {-20, 20} is {-40, 40} px from the corner {1440, 2560}, and the size is
  // 400 x 200. The top lies 40 px above the screen, since nothing holds an element inside.
  ExpectRect(flyer->GetScreenRect(), {1440 - 440, 2600 - 200}, {1400, 2600});
  flyer->SetAnchoredPosition({0, 0});
  ExpectRect(flyer->GetScreenRect(), {1440 - 400, 2560 - 200}, {1440, 2560});
}

// Around the middle {360, 640}, Back reaches 200 px each way, Front 100 and Inner 50, so the
// centre is in all three and 150 px to the right only in Back. The Box covers the lower left 50 px
// on a canvas of its own with a higher sort order.
TEST_F(UiTest, HitTestingFindsTheTopmostActiveTarget) {
  RectTransform* back = Centered(canvasObject, "Back", {400, 400});
  RectTransform* inner = Centered(&back->GetSceneObject(), "Inner", {100, 100});
  RectTransform* front = Centered(canvasObject, "Front", {200, 200});
  auto* other = engine.CreateObject("Popup")->AddComponent<Canvas>();
  other->sortOrder = 1;
  RectTransform* popup = Element(&other->GetSceneObject(), "Box", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});

  auto names = [](Vec2 p) {
    std::vector<std::string> out;
    for (Graphic* g : UiEvents::RaycastAll(p)) out.push_back(g->GetSceneObject().Name());
    return out;
  };
  Vec2 centre{360, 640};
  using V = std::vector<std::string>;
  EXPECT_EQ(names(centre), (V{"Front", "Inner", "Back"}));  // later sibling above the earlier one's child
  EXPECT_EQ(names({360 + 150, 640}), (V{"Back"}));
  EXPECT_EQ(names({10, 10}), (V{"Box"}));  // a higher canvas
  EXPECT_EQ(names({700, 10}), V{});
  // Three ways to drop out of the hits, which differ in drawing: an inactive object and a disabled
  // image are not drawn either, while an image that is no raycast target still is.
  front->GetSceneObject().SetActive(false);
  inner->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(names(centre), (V{"Back"}));
  back->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(names(centre), V{});
  (void)popup;
  // Draw order is the reverse: bottom first.
  std::vector<std::string> drawn;
  for (Graphic* g : UiEvents::DrawList()) drawn.push_back(g->GetSceneObject().Name());
  // Back's image is off but its object is active, so its child Inner is still drawn. Box comes
  // last because its canvas sorts above.
  EXPECT_EQ(drawn, (V{"Inner", "Box"}));
}

TEST_F(UiTest, PrefabButtonClickReachesTheBoundMethodWithItsArgument) {
  struct Case {
    const char* binding;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {R"("method": "Ping")", {"Ping"}},
      {R"("method": "TakeInt", "int": 2)", {"TakeInt 2"}},
      {R"("method": "TakeString", "string": "Happy")", {"TakeString Happy"}},
      {R"("method": "TakeBool", "bool": false)", {"TakeBool false"}},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.binding);
    // Every case writes a prefab under a new name, so none can be served the one before it.
    std::string path = "Prefabs/Screen" + std::to_string(i++);
    Write(path + ".json", std::string(R"({"name": "Screen", "components": [{"type": "Receiver"}], "children": [
        {"name": "Button", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [100, 50], "anchoredPosition": [100, 0]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [{"target": {"ref": ""}, "component": "Receiver", )") +
                              c.binding + "}]}}]}]}");
    auto screen = Prefabs::Instantiate(path, canvasObject);
    ASSERT_TRUE(screen) << screen.ErrorMessage();
    // Cleared after the prefab is made, so that only calls caused by the tap are compared.
    Calls().clear();
    // The button is 100 units to the right of the middle: 360 + 100 = 460.
    Tap({460, 640});
    EXPECT_EQ(Calls(), c.expected);

    Calls().clear();
    auto* button = screen.Value()->Find("Button")->GetComponent<Button>();
    // The same tap on the same button must now make no call at all.
    button->interactable = false;
    Tap({460, 640});
    EXPECT_TRUE(Calls().empty());
    // The screen has to be gone before the next case, whose button lies at the same spot;
    // otherwise the old one could take its tap.
    engine.Destroy(screen.Value());
    engine.Step(0);
  }
}

TEST_F(UiTest, OnlyATouchThatBeginsAndEndsOnTheButtonClicksIt) {
  RectTransform* rt = Centered(canvasObject, "Start", {100, 100});
  auto* button = rt->GetSceneObject().AddComponent<Button>();
  auto* receiver = engine.CreateObject("Target")->AddComponent<Receiver>();
  button->onClick.push_back({&receiver->GetSceneObject(), "Receiver", "Ping", {}});

  // The button covers 310 to 410 across and 590 to 690 up. Each of these taps has one end on it
  // and the other well outside, so neither may click.
  Tap({360, 640}, {600, 100});  // slid off
  Tap({600, 100}, {360, 640});  // slid on
  EXPECT_TRUE(Calls().empty());

  platform.TouchDown(0, {360, 640});
  platform.Step();
  // Looked at between press and release: the button is down but has not called anything yet, since
  // the call belongs to the release.
  EXPECT_TRUE(button->IsPressed());
  EXPECT_TRUE(UiEvents::IsPointerOverUi(0));
  platform.TouchUp(0);
  platform.Step();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(Calls(), std::vector<std::string>{"Ping"});

  // The canvas has no graphic of its own, so a touch on its bare area counts as outside the UI,
  // both now and for where it began.
  platform.TouchDown(1, {10, 10});
  platform.Step();
  EXPECT_FALSE(UiEvents::IsPointerOverUi(1));
  EXPECT_FALSE(UiEvents::TouchBeganOverUi(1));
}

// Validation reads the prefab without making an object of it. Each binding is wrong in one way and
// must give exactly one error, whose text names the fault.
TEST_F(UiTest, BadButtonBindingsAreReportedAtLoad) {
  struct Case {
    const char* binding;
    const char* says;
  };
  const Case cases[] = {
      {R"("component": "Nobody", "method": "Ping")", "Nobody"},
      {R"("component": "Receiver", "method": "Pong")", "Pong"},
      {R"("component": "Receiver", "method": "TakeInt", "string": "x")", "takes an int"},
      {R"("component": "Receiver", "method": "TakeInt", "int": 1, "bool": true)", "more than one"},
      {R"("component": "Image", "method": "Ping")", "no method"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.binding);
    std::string path = "Prefabs/Bad" + std::to_string(i++);
    Write(path + ".json", std::string(R"({"name": "Bad", "components": [{"type": "Receiver"}, {"type": "Button",
        "fields": {"onClick": [{"target": {"ref": ""}, )") +
                              c.binding + "}]}}]}");
    auto errs = Prefabs::Validate(path);
    // Has to stop the test when it fails, because the next line reads the first error.
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].find(c.says), std::string::npos) << errs[0];
  }
}

TEST_F(UiTest, SliderFillFollowsItsValue) {
  RectTransform* bar = Centered(canvasObject, "Slider_Health", {200, 20});
  RectTransform* fill = Element(&bar->GetSceneObject(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* slider = bar->GetSceneObject().AddComponent<Slider>();
  slider->fillRect = fill;
  slider->maxValue = 10;
  struct Case {
    float set, value, fillWidth;
  };
  // The bar is 200 px wide from 260 to 460, so 2.5 of 10 fills 50 px. Values beyond the ends are
  // held to them: 20 becomes 10, and -3 becomes 0 with an empty fill.
  for (Case c : {Case{2.5f, 2.5f, 50}, Case{10, 10, 200}, Case{20, 10, 200}, Case{-3, 0, 0}}) {
    SCOPED_TRACE(c.set);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.value);
    ScreenRect r = fill->GetScreenRect();
    EXPECT_NEAR(r.min.x, 260, 0.01f);  // filled from the bar's left edge
    EXPECT_NEAR(r.Size().x, c.fillWidth, 0.01f);
  }
  // The last case left the value at 0, so a tap that wrongly got through would show.
  slider->interactable = false;
  Tap({410, 640});
  EXPECT_FLOAT_EQ(slider->GetValue(), 0);
  slider->interactable = true;
  // (410 - 260) / 200 = 0.75, and 0.75 of 10 is 7.5.
  Tap({410, 640});  // three quarters along
  EXPECT_NEAR(slider->GetValue(), 7.5f, 1e-4f);
}

TEST_F(UiTest, InputFieldTakesTypedTextAndReportsTheEndOfEditing) {
  RectTransform* rt = Centered(canvasObject, "PlayerNameField", {300, 60});
  auto* label = engine.CreateObject("Text", &rt->GetSceneObject())->AddComponent<Text>();
  auto* field = rt->GetSceneObject().AddComponent<InputField>();
  auto* receiver = engine.CreateObject("StartScreen")->AddComponent<Receiver>();
  field->textComponent = label;
  field->characterLimit = 4;
  field->onEndEdit.push_back({&receiver->GetSceneObject(), "Receiver", "TakeObject", {}});
  // Text set from code is cut to the limit as well, not just typed text.
  field->SetText("Player");
  EXPECT_EQ(field->GetText(), "Play");

  UiEvents::TextInput("x");  // nothing is focused yet: dropped
  Tap({360, 640});
  EXPECT_TRUE(field->IsFocused());
  UiEvents::Backspace(4);
  // The limit counts characters and not bytes, so one place is left after these three: of the "!?"
  // that follows, the "!" fits and the "?" is dropped.
  UiEvents::TextInput("Zo\xC3\xAB");  // three characters, four bytes
  UiEvents::TextInput("!?");
  engine.Step(0.016f);
  EXPECT_EQ(field->GetText(), "Zo\xC3\xAB!");
  EXPECT_EQ(label->text, field->GetText());
  UiEvents::Backspace();
  // The first Backspace took the "!", and this one must remove both bytes of the last letter
  // together; taking one would leave broken UTF-8.
  UiEvents::Backspace();
  UiEvents::Submit();
  engine.Step(0.016f);
  EXPECT_EQ(field->GetText(), "Zo");
  EXPECT_FALSE(field->IsFocused());
  // The binding has an empty argument, yet the call is logged with the name of the field's own
  // object.
  EXPECT_EQ(Calls(), std::vector<std::string>{"TakeObject PlayerNameField"});

  Tap({360, 640});
  // The field spans 210 to 510 by 610 to 670, so this point is outside it. The edit ends without a
  // Submit and makes the second call.
  Tap({10, 10});  // a tap elsewhere ends the editing too
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(UiTest, BackIsReadForOneFrameUnlessAFieldTakesIt) {
  // No field is being edited here, so the press stays readable: it shows after the next step and
  // is gone after the one that follows.
  UiEvents::Back();
  engine.Step(0.016f);
  EXPECT_TRUE(UiEvents::BackPressed());
  engine.Step(0.016f);
  EXPECT_FALSE(UiEvents::BackPressed());
}

}  // namespace
}  // namespace tp::test
