// Logic time per frame with N patrolling creatures (the game's shark patrol), beside a flat
// loop doing the same arithmetic on plain arrays: the cost per creature must stay flat.
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "BenchReport.h"
#include "hazards/SharkMovement.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// Times one engine frame with N sharks moving between two points, and the same movement done over
// plain arrays, each at 10 to 10000 creatures. Both sides take their end points from Spot and
// their speeds from the same i % 7 pattern, so they can be compared size for size. main turns the
// median times into growth slopes: the patrol slope carries the limit, and the flat loop's figures
// are there to read it against.
tp::Vec3 Spot(int i, float z) {
  return {-5.0f, -2.0f - static_cast<float>(i % 97) * 0.1f, z + static_cast<float>(i % 13)};
}

// Laid out as the level files lay out their sharks: each shark beside its two turning
// points, all under the level's one "SeaAnimals" object.
void BM_Patrol(benchmark::State& state) {
  tp::Engine engine{std::make_shared<tp::AssetDatabase>()};
  tp::HeadlessPlatform platform(engine);
  const int n = static_cast<int>(state.range(0));
  tp::SceneObject* holder = engine.CreateObject("SeaAnimals");
  for (int i = 0; i < n; ++i) {
    tp::SceneObject* a = engine.CreateObject("SharkPoint_A", holder);
    tp::SceneObject* b = engine.CreateObject("SharkPoint_B", holder);
    // The two ends differ only in z, by 12 units: shark 100 goes between z 15 and z 3 at y -2.3.
    a->GetTransform().SetPosition(Spot(i, 6));
    b->GetTransform().SetPosition(Spot(i, -6));
    tp::SceneObject* body = engine.CreateObject("Shark", holder);
    body->GetTransform().SetPosition(Spot(i, 6));
    auto* s = body->AddComponent<tp::SharkMovement>();
    s->wayPoint_1 = &a->GetTransform();
    s->wayPoint_2 = &b->GetTransform();
    s->Speed = 2.0f + static_cast<float>(i % 7) * 0.25f;
  }
  // Two untimed frames, so one-off work at the start stays out of the timing.
  platform.StepFrames(2);
  for (auto _ : state) platform.Step();
  state.counters["creatures"] = static_cast<double>(n);
}

// The same patrol written as a loop over arrays.
void BM_PatrolFlat(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<tp::Vec3> pos(n), from(n), to(n);
  std::vector<float> speed(n);
  std::vector<int> counter(n, 0);
  for (size_t i = 0; i < n; ++i) {
    from[i] = Spot(static_cast<int>(i), 6);
    to[i] = Spot(static_cast<int>(i), -6);
    pos[i] = from[i];
    speed[i] = 2.0f + static_cast<float>(i % 7) * 0.25f;
  }
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      // Counter 0 heads for from, 1 heads for to, and 2 swaps the ends. After a swap, from is the
      // point just reached, so the next frame only raises the counter to 1 and the one after sets
      // off for the other end.
      if (counter[i] >= 2) {
        std::swap(from[i], to[i]);
        counter[i] = 0;
        continue;
      }
      const tp::Vec3 target = counter[i] == 0 ? from[i] : to[i];
      // Speeds run from 2.0 to 3.5, so a step is at most 3.5 / 60 = 0.058 and cannot jump over
      // this radius.
      if (glm::distance(pos[i], target) < 0.1f) {
        ++counter[i];
        continue;
      }
      pos[i] = tp::math::MoveTowards(pos[i], target, speed[i] * dt);
    }
    benchmark::DoNotOptimize(pos.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Patrol)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatrolFlat)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return tp::bench::Run(argc, argv, [](const tp::bench::MedianCollector& m) {
    auto t = [&](const char* name, int n) { return m.Median(std::string(name) + "/" + std::to_string(n)); };
    // Time that grows as N to the power s gives s: 100 times the creatures in 100 times the time
    // is 1.0, and the limit of 1.1 allows about 158 times.
    double slope = std::log(t("BM_Patrol", 10000) / t("BM_Patrol", 100)) / std::log(100.0);
    double flatSlope = std::log(t("BM_PatrolFlat", 10000) / t("BM_PatrolFlat", 100)) / std::log(100.0);
    double overFlat = t("BM_Patrol", 10000) / t("BM_PatrolFlat", 10000);
    return std::vector<tp::bench::Goal>{
        {"patrol frame time, log-log slope from 100 to 10000 creatures", slope, "<= 1.1", slope <= 1.1},
        {"flat loop, log-log slope from 100 to 10000 (for reference)", flatSlope, "(info)", true},
        {"patrol frame / flat loop at 10000 creatures (for reference)", overFlat, "(info)", true},
    };
  });
}
