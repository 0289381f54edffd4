#include "platform/core/Time.h"

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace tp {

float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::SceneryDeltaTime() {
  const Engine& e = Engine::Current();
  return e.DeltaTime() * e.SceneryPace();
}
double Time::GameTime() { return Engine::Current().GameTime(); }
uint64_t Time::FrameCount() { return Engine::Current().FrameCount(); }

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
  wait = RoutineWait::NextFrame;
  waitFrame = Engine::Current().FrameCount();
  return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Seconds s) {
  Engine& e = Engine::Current();
  wait = RoutineWait::Seconds;
  waitFrame = e.FrameCount();
  wakeTime = e.GameTime() + s.value;
  return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
  wait = RoutineWait::EndOfFrame;
  waitFrame = Engine::Current().FrameCount();
  return {};
}

}  // namespace tp
