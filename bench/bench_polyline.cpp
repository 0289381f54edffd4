// Drawing a 10 000-point path on the reference level, one finger move a frame: the cost of
// a new point (touch, drawing-surface ray, the session's incremental polyline update) must
// not grow with the points already drawn.
#include <memory>
#include <string>

#include "BenchReport.h"
#include "ReferenceLevel.h"
#include "platform/render/LineRenderer.h"

namespace {

constexpr int kBatch = 500;  // points timed per iteration

// Two screen points on the drawing surface, more than the threshold apart: the finger goes
// back and forth between them, so every move adds a point.
struct Finger {
  tp::Vec2 a, b;
  int moves = 0;
  tp::Vec2 Next() { return (moves++ % 2) ? a : b; }
};

void BM_PathPoint(benchmark::State& state) {
  const int already = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<tp::bench::ReferenceLevel>(tp::PlayMode::Path);
    if (!level->error.empty()) {
      state.SkipWithError(level->error.c_str());
      break;
    }
    tp::GamePlay& game = *level->game;
    Finger finger{level->Screen({-5, -1.5f, 5}), level->Screen({-5, -2.0f, 4.5f})};
    level->platform.TouchDown(0, finger.Next());
    level->platform.Step();
    while (static_cast<int>(game.ListOfLinePoints.size()) < already) {
      level->platform.TouchMove(0, finger.Next());
      level->platform.Step();
    }
    state.ResumeTiming();
    for (int i = 0; i < kBatch; ++i) {
      level->platform.TouchMove(0, finger.Next());
      level->platform.Step();
    }
    state.PauseTiming();
    const tp::LineRenderer* line = game.MyLineRenderer.Get();
    if (static_cast<int>(game.ListOfLinePoints.size()) != already + kBatch || !line ||
        line->PositionCount() != already + kBatch)
      state.SkipWithError("the finger moves did not each add one point to the path and the line");
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PathPoint)->Arg(1)->Arg(4500)->Arg(9500)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tp::bench::Run(argc, argv, [](const tp::bench::MedianCollector& m) {
    double first = m.Median("BM_PathPoint/1"), middle = m.Median("BM_PathPoint/4500"),
           last = m.Median("BM_PathPoint/9500");
    double perPointUs = first * 1000.0 / kBatch;
    return std::vector<tp::bench::Goal>{
        {"path point cost, points 9500-10000 / points 1-500", last / first, "<= 1.25 (flat)", last / first <= 1.25},
        {"path point cost, points 4500-5000 / points 1-500", middle / first, "<= 1.25 (flat)", middle / first <= 1.25},
        {"microseconds per new point (frame included), first 500", perPointUs, "(info)", true},
    };
  });
}
