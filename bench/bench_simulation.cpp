// Headless simulation of the reference level (one swimmer, ten creatures, forty triggers,
// 1/60 s steps), steered with the joystick: simulated seconds per CPU second.
#include <algorithm>
#include <cmath>
#include <memory>

#include "BenchReport.h"
#include "ReferenceLevel.h"

namespace {

constexpr int kFrames = 600;  // ten simulated seconds per episode
constexpr double kEpisodeSeconds = kFrames / 60.0;

void BM_ReferenceLevel(benchmark::State& state) {
  double inPlay = 0, episodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<tp::bench::ReferenceLevel>(tp::PlayMode::JoyStick);
    if (!level->error.empty()) {
      state.SkipWithError(level->error.c_str());
      break;
    }
    // The first touch makes the swimmer jump in; then it is steered.
    level->platform.TouchDown(0, level->Screen({-5, -1, 8}));
    level->platform.Step();
    level->platform.TouchUp(0);
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) {
      // Back and forth near the surface, weaving up and down, through stars and bubbles.
      const float t = static_cast<float>(f) / 60.0f;
      level->platform.SetAxes(std::sin(t * 0.9f), 0.35f * std::sin(t * 2.3f) - 0.05f);
      level->platform.Step();
      inPlay += level->InPlay();
    }
    episodes += 1;
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.counters["in_play"] = episodes > 0 ? inPlay / (episodes * kFrames) : 0;
}
BENCHMARK(BM_ReferenceLevel)->Unit(benchmark::kMillisecond)->ComputeStatistics("max", tp::bench::MaxOf);

}  // namespace

int main(int argc, char** argv) {
  return tp::bench::Run(argc, argv, [](const tp::bench::MedianCollector& m) {
    // CPU milliseconds per ten-second episode.
    double typical = kEpisodeSeconds / (m.Cpu("BM_ReferenceLevel") / 1000.0);
    double worst = kEpisodeSeconds / (m.Cpu("BM_ReferenceLevel", "max") / 1000.0);
    double inPlay = m.Counter("BM_ReferenceLevel", "in_play");
    return std::vector<tp::bench::Goal>{
        {"reference level: simulated s per CPU s (median)", typical, ">= 2000x", typical >= 2000},
        {"reference level: simulated s per CPU s (slowest repetition)", worst, ">= 500x", worst >= 500},
        {"share of simulated frames with the level in play", inPlay, "> 0.5", inPlay > 0.5},
    };
  });
}
