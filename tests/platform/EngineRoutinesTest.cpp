/*
 * Checks two ways to delay work: routines that wait with co_await, and methods called later by
 * name. A Waiter notes the frame and game time at which its routines resume, and a Probe logs the
 * methods called on it; the tests step a headless platform and compare. The two differ in
 * lifetime: deactivating the object is expected to stop its routines for good but leave delayed
 * calls pending, while destroying it ends both.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace tp::test {
namespace {

// A component whose routines write down the frame and game time they resume at.
class Waiter : public Component {
 public:
  struct Mark {
    uint64_t frame;
    double time;
  };
  std::vector<Mark> marks;
  Handle<SceneObject> watched;
  bool touchedWatched = false;

  void MarkNow() { marks.push_back({Time::FrameCount(), Time::GameTime()}); }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      MarkNow();
    }
  }
  Routine After(float seconds) {
    co_await Seconds{seconds};
    MarkNow();
  }
  // Never finishes by itself; it ends when it is stopped by handle or when its object is
  // deactivated or destroyed.
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      MarkNow();
    }
  }
  // Looks at an object it does not own after a while.
  Routine TouchLater() {
    co_await Seconds{0.5f};
    // The handle is read after the wait, not before, because the object may be destroyed in
    // between; a raw pointer kept across the wait would dangle.
    if (SceneObject* o = watched.Get()) {
      o->SetName("touched");
      touchedWatched = true;
    }
  }
  void TouchWatched() {
    if (SceneObject* o = watched.Get()) {
      o->SetName("touched");
      touchedWatched = true;
    }
  }
};

class Routines : public EngineTest {
 protected:
  Routines() {
    // Registered by name so that Invoke("TouchWatched") can find the method.
    TypeBuilder<Waiter>("Waiter").Method("TouchWatched", &Waiter::TouchWatched).Register();
    waiter = engine.CreateObject("W")->AddComponent<Waiter>();
  }
  Waiter* waiter;
};

TEST_F(Routines, NextFrameResumesInTheFollowingFrameOnly) {
  platform.Step();  // frame 1
  waiter->StartRoutine(waiter->Frames(3));
  EXPECT_TRUE(waiter->marks.empty()) << "runs to its first wait, no further";
  platform.StepFrames(3);
  ASSERT_EQ(waiter->marks.size(), 3u);
  // Started between frames 1 and 2, so the three waits end in frames 2, 3 and 4.
  EXPECT_EQ(waiter->marks[0].frame, 2u);
  EXPECT_EQ(waiter->marks[2].frame, 4u);
}

TEST_F(Routines, SecondsResumeOnTheFirstFrameAtOrPastTheWait) {
  struct Case {
    float step;
    float wait;
    uint64_t frame;  // frame at which it must resume (started before frame 1)
  };
  const Case cases[] = {
      {1.0f / 60, 1.0f, 60},  // exactly 60 steps, despite float sums
      {1.0f / 60, 0.5f, 30},
      {0.1f, 0.25f, 3},      // 0.3 is the first frame past 0.25
      {1.0f / 60, 0.0f, 1},  // zero still waits for the next frame
  };
  for (const Case& c : cases) {
    // A fresh engine for each case starts its frame count from zero, so the frame number can be
    // compared directly.
    Engine e;
    HeadlessPlatform p(e);
    p.SetFixedStep(c.step);
    auto* w = e.CreateObject("W")->AddComponent<Waiter>();
    w->StartRoutine(w->After(c.wait));
    // Runs five frames beyond the expected one, so a routine that resumed late or twice would show
    // up.
    p.StepFrames(static_cast<int>(c.frame) + 5);
    ASSERT_EQ(w->marks.size(), 1u) << "wait " << c.wait;
    EXPECT_EQ(w->marks[0].frame, c.frame) << "step " << c.step << " wait " << c.wait;
  }
}

TEST_F(Routines, StopWithTheirObjectOrByHandle) {
  RoutineHandle a = waiter->StartRoutine(waiter->Forever());
  platform.StepFrames(2);
  EXPECT_EQ(waiter->marks.size(), 2u);
  waiter->StopRoutine(a);
  platform.StepFrames(2);
  EXPECT_EQ(waiter->marks.size(), 2u) << "stopped by handle";

  waiter->StartRoutine(waiter->Forever());
  platform.Step();
  // Two marks from the first routine and one from the second.
  EXPECT_EQ(waiter->marks.size(), 3u);
  waiter->GetSceneObject().SetActive(false);
  platform.StepFrames(2);
  waiter->GetSceneObject().SetActive(true);
  platform.StepFrames(2);
  EXPECT_EQ(waiter->marks.size(), 3u) << "deactivation stops routines for good";
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(Routines, RoutineOutlivingItsTargetFindsAnEmptyHandleAndDoesNothing) {
  SceneObject* level = engine.CreateObject("Level");
  waiter->watched = level;
  waiter->StartRoutine(waiter->TouchLater());
  waiter->Invoke("TouchWatched", 0.5f);
  // Destroyed while both the routine and the delayed call are pending. The waiter itself lives on,
  // so both still come due at 0.5 seconds and have to find the handle empty.
  engine.Destroy(level);
  platform.RunSeconds(1.0);
  EXPECT_FALSE(waiter->touchedWatched);
}

TEST_F(Routines, RoutineOfADestroyedComponentNeverResumes) {
  waiter->StartRoutine(waiter->Forever());
  engine.Destroy(&waiter->GetSceneObject());
  platform.StepFrames(3);  // would touch freed memory under the sanitizer if resumed
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

class DelayedCalls : public EngineTest {
 protected:
  DelayedCalls() { probe = engine.CreateObject("P")->AddComponent<Probe>(); }
  std::vector<std::string> Pings() {
    std::vector<std::string> out;
    for (auto& c : Calls())
      if (c.find("Ping") != std::string::npos) out.push_back(c);
    return out;
  }
  Probe* probe;
};

TEST_F(DelayedCalls, FireAfterTheirDelayAndSurviveDeactivation) {
  ASSERT_TRUE(probe->Invoke("Ping", 0.5f));
  platform.RunSeconds(0.45);
  EXPECT_TRUE(Pings().empty());
  probe->GetSceneObject().SetActive(false);
  platform.RunSeconds(0.1);
  // By now 0.45 + 0.1 = 0.55 seconds have passed, beyond the delay of 0.5, with the object
  // inactive for the last 0.1.
  EXPECT_EQ(Pings(), std::vector<std::string>{"P.Ping"});
}

TEST_F(DelayedCalls, CancelByNameAndDropOnDestroy) {
  probe->Invoke("Ping", 0.2f);
  probe->Invoke("PingInt", 0.2f);  // no argument given: the method's int is missing
  EXPECT_TRUE(probe->IsInvoking("Ping"));
  probe->CancelInvoke("Ping");
  EXPECT_FALSE(probe->IsInvoking("Ping"));
  platform.RunSeconds(0.3);
  EXPECT_TRUE(Pings().empty()) << "cancelled, and a call missing its argument is refused";

  probe->Invoke("Ping", 0.2f);
  engine.Destroy(&probe->GetSceneObject());
  platform.RunSeconds(0.5);
  EXPECT_TRUE(Pings().empty());
  EXPECT_EQ(engine.PendingInvokeCount(), 0u);
}

TEST_F(DelayedCalls, UnknownNamesAreErrorsThatNameThem) {
  std::vector<std::string> errors;
  auto old = Log::SetSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
  EXPECT_FALSE(probe->Invoke("Pong", 1.0f));
  EXPECT_FALSE(probe->CallMethod("PingInt", std::string("x")));
  // Put back before the assertions, since a failed ASSERT leaves the function and the sink refers
  // to the local errors vector.
  Log::SetSink(old);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("\"Pong\""), std::string::npos);
  EXPECT_NE(errors[1].find("PingInt takes an int"), std::string::npos);
}

TEST_F(DelayedCalls, MethodsTakeTheirArgument) {
  // CallMethod runs the method at once, so no step is needed before reading the log.
  EXPECT_TRUE(probe->CallMethod("PingInt", 7));
  EXPECT_TRUE(probe->CallMethod("PingString", std::string("hi")));
  EXPECT_EQ(Pings(), (std::vector<std::string>{"P.PingInt 7", "P.PingString hi"}));
}

}  // namespace
}  // namespace tp::test
