#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Stepped routines and delayed calls against the hand-written code they replace.
#include <atomic>
#include <cstdlib>
#include <new>

#include "BenchReport.h"
#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

// Counts every heap allocation of the program.
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWorkers = 1000;

// Three steps a frame apart, then again: as a routine...
class RoutineWorker : public tp::Component {
 public:
  tp::Routine Loop() {
    for (;;) {
      value += 1;
      co_await tp::NextFrame{};
      value *= 2;
      co_await tp::NextFrame{};
      value -= 3;
      co_await tp::NextFrame{};
    }
  }
  long value = 0;
};

// ...and as the state machine one would write by hand.
class StateWorker : public tp::Component {
 public:
  void Update() override {
    switch (state) {
      case 0:
        value += 1;
        break;
      case 1:
        value *= 2;
        break;
      default:
        value -= 3;
        break;
    }
    state = (state + 1) % 3;
  }
  long value = 0;
  int state = 0;
};

void BM_RoutineResume(benchmark::State& state) {
  tp::Engine engine;
  tp::HeadlessPlatform platform(engine);
  for (int i = 0; i < kWorkers; ++i) {
    auto* w = engine.CreateObject("R")->AddComponent<RoutineWorker>();
    w->StartRoutine(w->Loop());
  }
  platform.StepFrames(3);
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    platform.Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / frames;
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

void BM_StateMachine(benchmark::State& state) {
  tp::Engine engine;
  tp::HeadlessPlatform platform(engine);
  for (int i = 0; i < kWorkers; ++i) engine.CreateObject("S")->AddComponent<StateWorker>();
  platform.StepFrames(3);
  for (auto _ : state) platform.Step();
}
BENCHMARK(BM_StateMachine)->Unit(benchmark::kMicrosecond);

// A routine's allocations once it runs, measured outside the timing loop.
long AllocationsPerFrameOnceRunning() {
  tp::Engine engine;
  tp::HeadlessPlatform platform(engine);
  for (int i = 0; i < kWorkers; ++i) {
    auto* w = engine.CreateObject("R")->AddComponent<RoutineWorker>();
    w->StartRoutine(w->Loop());
  }
  platform.StepFrames(10);
  long before = g_allocations.load();
  platform.StepFrames(100);
  return (g_allocations.load() - before) / 100;
}

class Callee : public tp::Component {
 public:
  void Tick() { ++count; }
  long count = 0;
};

void BM_DelayedCall(benchmark::State& state) {
  tp::Engine engine;
  tp::HeadlessPlatform platform(engine);
  tp::TypeBuilder<Callee>("BenchCallee").Method("Tick", &Callee::Tick).Register();
  auto* c = engine.CreateObject("C")->AddComponent<Callee>();
  for (auto _ : state) {
    c->Invoke("Tick", 0.0f);
    platform.Step();
  }
}
BENCHMARK(BM_DelayedCall);

void BM_DirectCall(benchmark::State& state) {
  tp::Engine engine;
  tp::HeadlessPlatform platform(engine);
  auto* c = engine.CreateObject("C")->AddComponent<Callee>();
  struct Caller : tp::Component {
    Callee* target = nullptr;
    void Update() override { target->Tick(); }
  };
  auto* caller = engine.CreateObject("Caller")->AddComponent<Caller>();
  caller->target = c;
  for (auto _ : state) platform.Step();
}
BENCHMARK(BM_DirectCall);

}  // namespace

int main(int argc, char** argv) {
  long allocs = AllocationsPerFrameOnceRunning();
  return tp::bench::Run(argc, argv, [allocs](const tp::bench::MedianCollector& m) {
    double routine = m.Median("BM_RoutineResume") / m.Median("BM_StateMachine");
    double invoke = m.Median("BM_DelayedCall") / m.Median("BM_DirectCall");
    return std::vector<tp::bench::Goal>{
        {"routine resume / hand-written state machine (1000 workers)", routine, "<= 3x", routine <= 3.0},
        {"heap allocations per frame, routines running", static_cast<double>(allocs), "0", allocs == 0},
        {"delayed call by name / direct call (frame included)", invoke, "<= 10x", invoke <= 10.0},
    };
  });
}
