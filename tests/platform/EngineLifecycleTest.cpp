/*
 * Checks when the engine calls component hooks and how long objects live, by stepping a headless
 * platform frame by frame and comparing the recorded calls. Probe components write their hook
 * calls to the log behind Calls(), and tests that need other detail define small components of
 * their own. Activation, enabling and pausing are expected to call hooks at once, while Start,
 * Update and the removal of destroyed objects wait for a step. Calls().clear() therefore splits
 * what the setup caused from what the next action causes.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace tp::test {
namespace {

using Strings = std::vector<std::string>;

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, ActivatingATreeRunsAwakeThenOnEnableDepthFirst) {
  SceneObject* a = engine.CreateObject("A");
  a->SetActive(false);
  SceneObject* b = engine.CreateObject("B", a);
  SceneObject* c = engine.CreateObject("C", b);
  SceneObject* d = engine.CreateObject("D", a);
  for (SceneObject* o : {a, b, c, d}) o->AddComponent<Probe>();
  EXPECT_TRUE(Calls().empty()) << "nothing wakes under an inactive parent";

  // C comes before D because B's whole subtree wakes before B's sibling; going level by level
  // would give A, B, D, C. On each object OnEnable follows its own Awake before the walk goes
  // deeper.
  a->SetActive(true);
  EXPECT_EQ(Calls(), (Strings{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable", "D.Awake",
                              "D.OnEnable"}));
  Calls().clear();
  platform.Step();
  EXPECT_EQ(Calls(), (Strings{"A.Start", "B.Start", "C.Start", "D.Start"}));
}

TEST_F(Lifecycle, InactiveChildWakesOnlyWhenActivatedLater) {
  SceneObject* a = engine.CreateObject("A");
  SceneObject* b = engine.CreateObject("B", a);
  b->SetActive(false);
  a->AddComponent<Probe>();
  b->AddComponent<Probe>();
  platform.Step();
  EXPECT_EQ(Calls(), (Strings{"A.Awake", "A.OnEnable", "A.Start"}));

  Calls().clear();
  b->SetActive(true);
  platform.Step();
  EXPECT_EQ(Calls(), (Strings{"B.Awake", "B.OnEnable", "B.Start"}));

  Calls().clear();
  // B stays active in itself, so switching its parent off and on reaches it too.
  a->SetActive(false);
  a->SetActive(true);
  EXPECT_EQ(Calls(), (Strings{"A.OnDisable", "B.OnDisable", "A.OnEnable", "B.OnEnable"}))
      << "Awake runs once; OnEnable/OnDisable on every switch";
}

TEST_F(Lifecycle, OneFrameRunsItsStepsInOrder) {
  // Records the frame step each piece of work runs in.
  struct Worker : Component {
    std::vector<std::string>* log;
    void Update() override {
      log->push_back("Update");
      // Queued once only, so the second frame shows just what was left waiting. The call with zero
      // delay still runs in this frame, after Update; the NextFrame routine resumes one frame
      // later, between Update and LateUpdate.
      if (!queued) {
        queued = true;
        Engine::Current().Invoke(*this, "Ping", 0.0f);
        StartRoutine(WaitOneFrame());
        StartRoutine(RoutineEnd());
      }
    }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void Ping() { log->push_back("Invoke"); }
    tp::Routine WaitOneFrame() {
      co_await NextFrame{};
      log->push_back("NextFrame");
    }
    tp::Routine RoutineEnd() {
      co_await EndOfFrame{};
      log->push_back("EndOfFrame");
    }
    bool queued = false;
  };
  // Invoke finds its method by name, so the type has to be registered with Ping before the first
  // step.
  TypeBuilder<Worker>("Worker").Method("Ping", &Worker::Ping).Register();
  std::vector<std::string> log;
  engine.Systems().contacts.push_back([&] { log.push_back("Contacts"); });
  engine.Systems().render.push_back([&] { log.push_back("Render"); });
  auto* w = engine.CreateObject("W")->AddComponent<Worker>();
  w->log = &log;

  platform.Step();
  EXPECT_EQ(log, (Strings{"Contacts", "Update", "Invoke", "LateUpdate", "Render", "EndOfFrame"}));
  log.clear();
  platform.Step();
  EXPECT_EQ(log, (Strings{"Contacts", "Update", "NextFrame", "LateUpdate", "Render"}));
}

TEST_F(Lifecycle, UpdateFollowsCreationOrderAndSkipsDisabled) {
  SceneObject* a = engine.CreateObject("A");
  SceneObject* b = engine.CreateObject("B");
  auto* pa = a->AddComponent<Probe>();
  auto* pb = b->AddComponent<Probe>();
  pa->recordUpdates = pb->recordUpdates = true;
  platform.Step();
  Calls().clear();
  pa->SetEnabled(false);
  pa->SetEnabled(true);  // re-enabling must not move it behind B
  platform.Step();
  // The toggle is logged at once, before the frame runs. Both Update calls then come before the
  // first LateUpdate.
  EXPECT_EQ(Calls(), (Strings{"A.OnDisable", "A.OnEnable", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
  Calls().clear();
  pb->SetEnabled(false);
  platform.Step();
  EXPECT_EQ(Calls(), (Strings{"B.OnDisable", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, HooksATypeLeavesOutAreSkippedWithoutSkippingOtherTypes) {
  // Each type handles one of the two passes; the engine learns which after the first call
  // and must keep that apart per component, also across a disable and re-enable.
  struct UpdateOnly : Component {
    void Update() override { ++updates; }
    int updates = 0;
  };
  struct LateOnly : Component {
    void LateUpdate() override { ++lateUpdates; }
    int lateUpdates = 0;
  };
  // LateUpdate comes from the base type here, so telling which hooks a type handles has to take
  // inherited ones into account.
  struct BothHooks : LateOnly {
    void Update() override { ++updates; }
    int updates = 0;
  };
  auto* u = engine.CreateObject("U")->AddComponent<UpdateOnly>();
  auto* l = engine.CreateObject("L")->AddComponent<LateOnly>();
  auto* b = engine.CreateObject("B")->AddComponent<BothHooks>();
  platform.StepFrames(3);
  l->SetEnabled(false);
  u->SetEnabled(false);
  platform.Step();
  l->SetEnabled(true);
  u->SetEnabled(true);
  platform.StepFrames(2);
  // Three frames, one while disabled, then two more: 3 + 0 + 2 = 5. B was enabled throughout and
  // counts 3 + 1 + 2 = 6.
  EXPECT_EQ(u->updates, 5);
  EXPECT_EQ(l->lateUpdates, 5);
  EXPECT_EQ(b->updates, 6);
  EXPECT_EQ(b->lateUpdates, 6);
}

TEST_F(Lifecycle, AHandleStaysEmptyWhenANewObjectTakesTheOldOnesMemory) {
  // Freed objects' memory is handed to the next object of the same size, so a stale
  // handle's pointer may well point at a live object of the same type.
  SceneObject* old = engine.CreateObject("Old");
  auto* oldProbe = old->AddComponent<Probe>();
  Handle<SceneObject> oldObject(old);
  Handle<Probe> oldComponent(oldProbe);
  engine.Destroy(old);
  // This step carries out the destruction; without it the old memory would still be taken when
  // Fresh is made.
  platform.Step();
  SceneObject* fresh = engine.CreateObject("Fresh");
  auto* freshProbe = fresh->AddComponent<Probe>();
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldComponent);
  EXPECT_EQ(Handle<Probe>(freshProbe).Get(), freshProbe);
  EXPECT_EQ(Handle<SceneObject>(fresh)->Name(), "Fresh");
}

TEST_F(Lifecycle, DestroyedObjectStaysFindableUntilTheEndOfItsFrame) {
  struct Destroyer : Component {
    void Update() override {
      if (SceneObject* t = Engine::Current().Find("Holder/Victim")) {
        Engine::Current().Destroy(t);
        foundAfterDestroy = Engine::Current().Find("Holder/Victim") != nullptr;
      }
    }
    bool foundAfterDestroy = false;
  };
  SceneObject* holder = engine.CreateObject("Holder");
  SceneObject* victim = engine.CreateObject("Victim", holder);
  victim->AddComponent<Probe>();
  auto* d = engine.CreateObject("D")->AddComponent<Destroyer>();
  // Taken before the step, because the raw victim pointer dangles afterwards and must not be read.
  Handle<SceneObject> h(victim);
  platform.Step();
  EXPECT_TRUE(d->foundAfterDestroy);
  EXPECT_FALSE(h) << "the handle reads empty after the frame";
  EXPECT_EQ(holder->ChildCount(), 0);
  EXPECT_EQ(Calls().back(), "Victim.OnDestroy");
}

TEST_F(Lifecycle, SetParentKeepsTheWorldPoseAndWakesUnderAnActiveParent) {
  SceneObject* inactive = engine.CreateObject("Inactive");
  inactive->SetActive(false);
  SceneObject* p = engine.CreateObject("P");
  p->GetTransform().SetLocalPosition({1, 2, 3});
  p->GetTransform().SetLocalEulerAngles({0, 90, 0});
  SceneObject* c = engine.CreateObject("C", inactive);
  c->AddComponent<Probe>();
  c->GetTransform().SetPosition({5, 5, 5});
  EXPECT_TRUE(Calls().empty());
  // Passing true keeps the world position, so the local one is worked out anew. The offset from P
  // is (4, 3, 2); undoing P's 90 degree yaw, which turns +z to +x, gives a local position of (-2,
  // 3, 4).
  c->SetParent(p, true);
  EXPECT_EQ(Calls(), (Strings{"C.Awake", "C.OnEnable"}));
  Vec3 w = c->GetTransform().Position();
  EXPECT_NEAR(w.x, 5, 1e-4);
  EXPECT_NEAR(w.y, 5, 1e-4);
  EXPECT_NEAR(w.z, 5, 1e-4);
  EXPECT_EQ(engine.Find("P/C"), c);
}

TEST_F(Lifecycle, PauseReachesActiveComponentsOnly) {
  engine.CreateObject("A")->AddComponent<Probe>();
  SceneObject* b = engine.CreateObject("B");
  b->AddComponent<Probe>();
  b->SetActive(false);
  // Drops the wake and disable entries, so only the pause calls are compared.
  Calls().clear();
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_EQ(Calls(), (Strings{"A.Pause", "A.Resume"}));
}

TEST_F(Lifecycle, EulerAnglesRoundTripInTheDocumentedOrder) {
  struct Case {
    Vec3 euler;
    Vec3 forward;  // where +z ends up
  };
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}},                              // yaw right: +z turns to +x
      {{0, -90, 0}, {-1, 0, 0}}, {{90, 0, 0}, {0, -1, 0}},  // pitch down
      {{0, 0, 90}, {0, 0, 1}},                              // roll leaves forward alone
      {{30, 45, 10}, {0, 0, 0}},                            // only the round trip is checked
  };
  for (const Case& c : cases) {
    Quat q = math::Euler(c.euler);
    // A zero forward marks a row without a direction to check; a real one has length 1.
    if (glm::length(c.forward) > 0) {
      Vec3 f = q * math::Forward;
      EXPECT_NEAR(glm::distance(f, c.forward), 0, 1e-4) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    Quat back = math::Euler(math::ToEuler(q));
    // q and -q are the same rotation, so the dot product may come out as 1 or -1. Rotations are
    // compared instead of angles because at a pitch of 90 degrees several yaw and roll pairs give
    // the same one.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1, 1e-5);
  }
  Quat look = math::LookRotation({0, 0, -1});
  EXPECT_NEAR(glm::distance(look * math::Forward, Vec3(0, 0, -1)), 0, 1e-5);
}

}  // namespace
}  // namespace tp::test
