/*
 * Builds animator controllers from inline JSON or asset files, plays them on a small creature, and
 * checks which clip events fire, which state is current and where the animated child ends up. Time
 * moves only through engine.Step, so each test picks its frame length and knows which clip times a
 * frame crosses. Results come back through the shared Calls() and errors lists, or from the "Arm"
 * child that the tracks address by path.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/assets/Prefab.h"
#include "platform/render/Animator.h"

namespace tp::test {
namespace {

// Switches its own animator to state 1, like a jump's end event does.
class Switcher : public Component {
 public:
  // Called by name from a clip event, so the state changes while the animator is still working
  // through a frame's events.
  void SwitchToOne() { GetComponent<Animator>()->SetInteger("AnimationIndex", 1); }
  static void Register() { TypeBuilder<Switcher>("Switcher").Method("SwitchToOne", &Switcher::SwitchToOne).Register(); }
};

class AnimatorTest : public WorldTest {
 protected:
  // Parsing is told not to throw, so broken text reaches FromJson as a discarded value. A refused
  // controller fails the test with its message and gives null.
  std::shared_ptr<AnimatorController> Controller(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    auto r = AnimatorController::FromJson(engine.Assets(), j, "", "test controller");
    EXPECT_TRUE(r) << r.ErrorMessage();
    return r ? r.Value() : nullptr;
  }
  Animator* MakeAnimated(std::shared_ptr<AnimatorController> c) {
    SceneObject* o = engine.CreateObject("Creature");
    engine.CreateObject("Arm", o);
    o->AddComponent<Receiver>();
    auto* a = o->AddComponent<Animator>();
    a->controller = std::move(c);  // set after it was enabled: it starts on its first advance
    return a;
  }
  void Run(float step, int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(step);
  }
};

// One run of a one-second clip whose only event sits at 0.5 s; step is in seconds, so step *
// frames is the time played.
struct EventCase {
  const char* name;
  bool loop;
  float step;
  int frames;
  int expected;
};

TEST_F(AnimatorTest, EventFiresOncePerPassThroughItsTime) {
  const EventCase cases[] = {
      {"before its time", false, 1.0f / 60, 27, 0},  // 0.45 s
      {"one pass, small steps", false, 1.0f / 60, 120, 1},
      {"one frame jumps over it", false, 0.9f, 1, 1},
      {"step lands exactly on it", false, 0.25f, 4, 1},
      {"looping, small steps", true, 1.0f / 60, 177, 3},  // 2.95 s: 0.5, 1.5, 2.5
      {"looping, one frame over three passes", true, 2.6f, 1, 3},
      {"looping, step lands on it", true, 0.25f, 8, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The call list is shared, so each case starts by emptying it.
    Calls().clear();
    auto ctrl =
        Controller(std::string(R"({"states": [{"value": 0, "clip": {"length": 1, "loop": )") +
                   (c.loop ? "true" : "false") + R"(, "events": [{"time": 0.5, "function": "TakeInt", "int": 7}]}}]})");
    Animator* a = MakeAnimated(ctrl);
    Run(c.step, c.frames);
    // Builds as many copies of the call as expected; zero gives an empty list, so the early case
    // also proves silence.
    EXPECT_EQ(Calls(), std::vector<std::string>(static_cast<size_t>(c.expected), "TakeInt 7"));
    // An old looping creature left in the world would keep adding calls to the next case.
    engine.Destroy(&a->GetSceneObject());
    engine.Step(0);
  }
}

TEST_F(AnimatorTest, EventAtClipStartFiresOnEntryAndEachLoop) {
  auto ctrl = Controller(R"({"states": [{"value": 0, "clip": {"length": 1, "loop": true,
      "events": [{"time": 0, "function": "Ping"}]}}]})");
  MakeAnimated(ctrl);
  // Ending midway through a pass keeps rounding in the summed 0.1 steps from changing the count.
  Run(0.1f, 25);  // 2.5 s: passes start at 0, 1 and 2
  EXPECT_EQ(Calls(), std::vector<std::string>(3, "Ping"));
}

TEST_F(AnimatorTest, UnknownEventMethodIsReportedByName) {
  auto ctrl = Controller(R"({"states": [{"value": 0, "clip": {"length": 1,
      "events": [{"time": 0.1, "function": "NoSuchMethod"}]}}]})");
  MakeAnimated(ctrl);
  Run(0.2f, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NoSuchMethod"), std::string::npos);
}

// A position key is its time followed by x, y and z. Idle holds the arm at x = 1, while Swim moves
// it from 2 to 4 over one second.
TEST_F(AnimatorTest, IntegerParameterSwitchesClips) {
  auto ctrl = Controller(R"({"parameter": "AnimationIndex", "states": [
      {"value": 0, "name": "Idle", "clip": {"length": 1, "loop": true, "tracks": [{"path": "Arm", "position": [[0, 1, 0, 0]]}]}},
      {"value": 1, "name": "Swim", "clip": {"length": 1, "loop": true, "tracks": [{"path": "Arm",
          "position": [[0, 2, 0, 0], [1, 4, 0, 0]]}]}}]})");
  Animator* a = MakeAnimated(ctrl);
  SceneObject* arm = a->GetSceneObject().Find("Arm");
  EXPECT_EQ(a->CurrentState(), nullptr);
  Run(0.1f, 3);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().x, 1);

  a->SetInteger("AnimationIndex", 1);
  // The switch shows at once, with no step in between.
  EXPECT_EQ(a->CurrentStateName(), "Swim");
  Run(0.25f, 1);  // the new clip starts from its beginning
  // A quarter of the way from 2 to 4 is 2.5. Carrying over Idle's 0.3 s would give 3.1.
  EXPECT_NEAR(arm->GetTransform().LocalPosition().x, 2.5f, 1e-4f);
  EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-4f);

  a->SetInteger("AnimationIndex", 5);  // no state: keeps playing Swim
  Run(0.25f, 1);
  EXPECT_EQ(a->GetInteger("AnimationIndex"), 5);
  EXPECT_EQ(a->CurrentStateName(), "Swim");
  // Swim goes on to 0.5 s, so x = 3; a restart would put it back at 2.5.
  EXPECT_NEAR(arm->GetTransform().LocalPosition().x, 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, EventThatSwitchesStateStopsTheOldClipsLaterEvents) {
  Switcher::Register();
  auto ctrl = Controller(R"({"states": [
      {"value": 0, "clip": {"length": 1, "events": [{"time": 0.5, "function": "SwitchToOne"}, {"time": 0.6, "function": "Ping"}]}},
      {"value": 1, "name": "After", "clip": {"length": 1, "loop": true}}]})");
  Animator* a = MakeAnimated(ctrl);
  a->GetSceneObject().AddComponent<Switcher>();
  // One frame crosses both 0.5 and 0.6, so Ping is due in the same step as the switch and must be
  // dropped.
  Run(1.0f, 1);
  EXPECT_EQ(a->CurrentStateName(), "After");
  EXPECT_TRUE(Calls().empty());
}

TEST_F(AnimatorTest, ShippedControllerAndPrefabReferenceLoad) {
  engine.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
  auto c = engine.Assets().Get<AnimatorController>("Animations/Character");
  ASSERT_TRUE(c) << c.ErrorMessage();
  EXPECT_EQ(c.Value()->parameter, "AnimationIndex");
  const auto* jump = c.Value()->Find(6);
  ASSERT_NE(jump, nullptr);
  ASSERT_EQ(jump->clip->events.size(), 1u);
  EXPECT_EQ(jump->clip->events[0].function, "JumpCompleted");
}

TEST_F(AnimatorTest, BrokenAnimationFilesNameTheFileAndTheProblem) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {R"({"states": [{"value": 0, "clip": {"length": 1}}, {"value": 0, "clip": {"length": 1}}]})", "earlier state"},
      {R"({"states": [{"value": 0}]})", "needs a clip"},
      {R"({"states": [{"value": 0, "clip": "Missing"}]})", "Missing"},
      {R"({"states": [{"value": 0, "clip": {"length": 1, "events": [{"time": 2, "function": "Ping"}]}}]})", "after"},
      {R"({"states": [{"value": 0, "clip": {"tracks": [{"path": "A", "position": [[1, 0, 0, 0], [0.5, 0, 0, 0]]}]}}]})",
       "never go back"},
      {R"({"states": [)", "JSON"},
  };
  // A fresh number per case gives each broken file its own asset name, which the message must
  // contain.
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string name = "Animations/Broken" + std::to_string(i++);
    Write(name + ".json", c.text);
    auto r = engine.Assets().Get<AnimatorController>(name);
    ASSERT_FALSE(r);
    EXPECT_NE(r.ErrorMessage().find(name), std::string::npos) << r.ErrorMessage();
    EXPECT_NE(r.ErrorMessage().find(c.says), std::string::npos) << r.ErrorMessage();
  }
}

// The controller names its clip just "Bob", which is found as Animations/Bob. Nothing sets the
// parameter, so state 0 plays from the start, and one step is enough to scale the arm.
TEST_F(AnimatorTest, PrefabAnimatorPlaysItsControllerFile) {
  Write("Animations/Bob.json", R"({"length": 1, "loop": true, "tracks": [{"path": "Arm", "scale": [[0, 2, 2, 2]]}]})");
  Write("Animations/Creature.json", R"({"parameter": "AnimatorIndex", "states": [{"value": 0, "clip": "Bob"}]})");
  Write("Prefabs/Creature.json", R"({"name": "Creature", "children": [{"name": "Arm"}],
      "components": [{"type": "Animator", "fields": {"controller": "Animations/Creature"}}]})");
  auto o = Prefabs::Instantiate("Prefabs/Creature");
  ASSERT_TRUE(o) << o.ErrorMessage();
  engine.Step(0.1f);
  EXPECT_FLOAT_EQ(o.Value()->Find("Arm")->GetTransform().LocalScale().y, 2);
}

}  // namespace
}  // namespace tp::test
