// One frame step with N active objects, each with an updating component and a routine
// that waits one frame: the cost per object must not grow with N.
#include <benchmark/benchmark.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

class Ticker : public tp::Component {
 public:
  void Update() override { value += 1.0f; }
  tp::Routine Loop() {
    for (;;) {
      co_await tp::NextFrame{};
      ++resumes;
    }
  }
  float value = 0;
  int resumes = 0;
};

void BM_FrameStep(benchmark::State& state) {
  tp::Engine engine{std::make_shared<tp::AssetDatabase>()};
  tp::HeadlessPlatform platform(engine);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* t = engine.CreateObject("Obj")->AddComponent<Ticker>();
    t->StartRoutine(t->Loop());
  }
  platform.Step();
  for (auto _ : state) platform.Step();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
