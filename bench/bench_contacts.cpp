// The trigger contact pass with the grid broadphase against a plain loop over every pair
// (bounds first, then the exact test: the same refusals the grid makes), on side-view scenes: colliders spread over the
// y-z plane near x = -5, mostly apart, a few overlapping.
#include <memory>
#include <random>
#include <string>

#include "BenchReport.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

using tp::PhysicsWorld;

class Scene {
 public:
  explicit Scene(int n) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> jitter(-0.6f, 0.6f), size(0.4f, 1.0f), angle(0, 360);
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int i = 0; i < n; ++i) {
      tp::SceneObject* o = engine_.CreateObject("C" + std::to_string(i));
      float y = static_cast<float>(i / side) * 3.0f + jitter(rng);
      float z = static_cast<float>(i % side) * -3.0f + jitter(rng);
      // One in twenty sits on its neighbour, so a few pairs are always touching.
      if (i % 20 == 1) z += 2.6f;
      o->GetTransform().SetPosition({-5 + jitter(rng) * 0.2f, y, z});
      o->GetTransform().SetEulerAngles({0, 0, angle(rng)});
      tp::Collider* c;
      switch (i % 3) {
        case 0:
          c = o->AddComponent<tp::SphereCollider>();
          static_cast<tp::SphereCollider*>(c)->radius = size(rng) * 0.6f;
          break;
        case 1:
          c = o->AddComponent<tp::BoxCollider>();
          static_cast<tp::BoxCollider*>(c)->size = {1, size(rng), size(rng)};
          break;
        default: {
          auto* k = o->AddComponent<tp::CapsuleCollider>();
          k->radius = size(rng) * 0.4f;
          k->height = size(rng) * 2;
          c = k;
        }
      }
      c->isTrigger = i % 5 != 0;
      if (i % 100 == 7) movers_.push_back(o);
    }
    world_ = &tp::Physics::Get();
  }
  PhysicsWorld& World() { return *world_; }
  // One collider in a hundred steps a cell along z and back, so the grid changes every pass.
  void Move() {
    step_ = -step_;
    for (tp::SceneObject* o : movers_) {
      tp::Vec3 p = o->GetTransform().Position();
      o->GetTransform().SetPosition({p.x, p.y, p.z + step_});
    }
  }

 private:
  tp::Engine engine_{std::make_shared<tp::AssetDatabase>()};
  PhysicsWorld* world_ = nullptr;
  std::vector<tp::SceneObject*> movers_;
  float step_ = 1.5f;
};

void ContactPass(benchmark::State& state, PhysicsWorld::Broadphase broadphase, bool moving = false) {
  Scene scene(static_cast<int>(state.range(0)));
  PhysicsWorld& world = scene.World();
  world.SetBroadphase(broadphase);
  world.RunContactPass();
  size_t contacts = world.Contacts().size();
  for (auto _ : state) {
    if (moving) scene.Move();
    world.RunContactPass();
    benchmark::DoNotOptimize(world.Contacts().data());
  }
  state.counters["contacts"] = static_cast<double>(contacts);
  state.counters["colliders"] = static_cast<double>(state.range(0));
}

void BM_ContactPassGrid(benchmark::State& state) { ContactPass(state, PhysicsWorld::Broadphase::Grid); }
void BM_ContactPassAllPairs(benchmark::State& state) { ContactPass(state, PhysicsWorld::Broadphase::AllPairs); }
void BM_ContactPassGridMoving(benchmark::State& state) { ContactPass(state, PhysicsWorld::Broadphase::Grid, true); }

BENCHMARK(BM_ContactPassGrid)->Arg(10)->Arg(30)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactPassGridMoving)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactPassAllPairs)->Arg(10)->Arg(30)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return tp::bench::Run(argc, argv, [](const tp::bench::MedianCollector& m) {
    auto grid = [&](int n) { return m.Median("BM_ContactPassGrid/" + std::to_string(n)); };
    auto naive = [&](int n) { return m.Median("BM_ContactPassAllPairs/" + std::to_string(n)); };
    std::vector<tp::bench::Goal> goals;
    // At 10 colliders the pass runs the naive loop itself (a sort costs more), so the ratio is
    // 1 give or take the noise; it must not be slower.
    const double r10 = naive(10) / grid(10);
    goals.push_back(
        {"naive loop (bounds, then exact) / grid time at 10 colliders", r10, ">= 0.9 (same loop)", r10 >= 0.9});
    const double r30 = naive(30) / grid(30);
    goals.push_back({"naive loop (bounds, then exact) / grid time at 30 colliders", r30, ">= 1", r30 >= 1.0});
    double r1000 = naive(1000) / grid(1000);
    goals.push_back({"naive loop (bounds, then exact) / grid time at 1000 colliders", r1000, ">= 20", r1000 >= 20});
    // Near linear: the cost per collider may grow a little with the scene, not tenfold.
    double growth = (grid(10000) / 10000) / (grid(1000) / 1000);
    goals.push_back({"grid time per collider, 10000 vs 1000", growth, "<= 2", growth <= 2});
    double growth100 = (grid(1000) / 1000) / (grid(100) / 100);
    goals.push_back({"grid time per collider, 1000 vs 100", growth100, "<= 2", growth100 <= 2});
    // With movers (in play the swimmer moves every frame) some colliders change cells every pass.
    auto moving = [&](int n) { return m.Median("BM_ContactPassGridMoving/" + std::to_string(n)); };
    double movingGrowth = (moving(10000) / 10000) / (moving(1000) / 1000);
    goals.push_back(
        {"grid with 1% moving, time per collider, 10000 vs 1000", movingGrowth, "<= 1.5", movingGrowth <= 1.5});
    double movingRatio = naive(1000) / moving(1000);
    goals.push_back({"naive loop / grid with 1% moving at 1000 colliders", movingRatio, ">= 25", movingRatio >= 25});
    return goals;
  });
}
