// The profile save (serialise, encipher, durable atomic write) beside the same durable
// write of the same bytes; the profile load beside a plain read of the file.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "BenchReport.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/DataEncryptor.h"
#include "profile/UserProfile.h"

namespace {

// Times saving and loading the profile document against bare file work on the same data. Each
// benchmark builds its own ProfileRig before its timed loop: types are registered, the asset root
// set and the class-wide profile state reset before the UserProfile component is added. The save
// goal comes from a ratio measured inside one benchmark, the load goal from the medians of two
// separate ones.
struct ProfileRig {
  ProfileRig() : platform(engine) {
    tp::Log::SetSink([](tp::LogLevel, std::string_view) {});
    tp::RegisterAllTypes();
    engine.Assets().SetRoot(TIDEPATH_BENCH_ASSETS);
    tp::UserProfile::ResetClassMembers();
    profile = engine.CreateObject("Profile")->AddComponent<tp::UserProfile>();
  }
  // Runs before the members are destroyed, so the engine still exists here, and the next benchmark
  // in this process starts from reset class state.
  ~ProfileRig() { tp::UserProfile::ResetClassMembers(); }
  // Declared before platform, which is constructed from it and so has to be destroyed first.
  tp::Engine engine{std::make_shared<tp::AssetDatabase>()};
  tp::HeadlessPlatform platform;
  tp::UserProfile* profile = nullptr;
};

std::string Cipher(const std::string& name, tp::HeadlessPlatform& p) { return p.Files().ReadAll(name).value_or(""); }

void BM_ProfileSave(benchmark::State& state) {
  ProfileRig rig;
  auto doc = tp::UserProfile::ParseXML(tp::UserProfile::userDataXMLName, true, false);
  for (auto _ : state) {
    auto s = tp::UserProfile::SaveXML(*doc.Value(), tp::UserProfile::userDataXMLName, true);
    benchmark::DoNotOptimize(s);
  }
}
// This time and the next benchmark's appear only in the console table; the save goal in main reads
// the paired ratio instead.
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

void BM_DurableWriteSameBytes(benchmark::State& state) {
  ProfileRig rig;
  std::string bytes = Cipher(tp::UserProfile::userDataXMLName, rig.platform);
  std::string path = rig.platform.Files().PathOf("Plain.bin");
  for (auto _ : state) {
    auto s = tp::WriteFileAtomic(path, bytes);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_DurableWriteSameBytes)->Unit(benchmark::kMicrosecond);

double MedianOf(std::vector<double> v) {
  if (v.empty()) return NAN;
  // Puts just the middle element in its sorted place, which is all a median needs, and works on a
  // copy, so the caller's samples keep their order. An even count takes the upper middle: 1, 2, 3,
  // 4 gives 3.
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The two side by side, one after the other in alternating order within every iteration:
// the disk's flush time drifts by more than the whole serialise-and-encipher cost, so only
// paired samples compare them fairly.
void BM_SaveBesideDurableWrite(benchmark::State& state) {
  ProfileRig rig;
  auto doc = tp::UserProfile::ParseXML(tp::UserProfile::userDataXMLName, true, false);
  std::string bytes = Cipher(tp::UserProfile::userDataXMLName, rig.platform);
  std::string path = rig.platform.Files().PathOf("Plain.bin");
  std::vector<double> save, write;
  using Clock = std::chrono::steady_clock;
  auto timed = [](auto&& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  };
  // Flipped after each pair, so neither side is always the one that runs straight after the
  // other's flush.
  bool saveFirst = true;
  for (auto _ : state) {
    auto doSave = [&] {
      benchmark::DoNotOptimize(tp::UserProfile::SaveXML(*doc.Value(), tp::UserProfile::userDataXMLName, true));
    };
    auto doWrite = [&] { benchmark::DoNotOptimize(tp::WriteFileAtomic(path, bytes)); };
    if (saveFirst) {
      save.push_back(timed(doSave));
      write.push_back(timed(doWrite));
    } else {
      write.push_back(timed(doWrite));
      save.push_back(timed(doSave));
    }
    saveFirst = !saveFirst;
  }
  state.counters["save_us"] = MedianOf(save);
  state.counters["write_us"] = MedianOf(write);
  // The ratio of the two medians, not the median of the per-pair ratios: 550 us against 500 us
  // gives 1.1. The benchmark's own time covers both writes together, so main has to read this
  // counter.
  state.counters["ratio"] = MedianOf(save) / MedianOf(write);
}
BENCHMARK(BM_SaveBesideDurableWrite)->Unit(benchmark::kMicrosecond);

void BM_ProfileLoad(benchmark::State& state) {
  ProfileRig rig;
  for (auto _ : state) {
    // The document is made and destroyed inside the loop, so freeing it counts towards the load
    // time.
    auto doc = tp::UserProfile::ParseXML(tp::UserProfile::userDataXMLName, true, false);
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state) {
  ProfileRig rig;
  for (auto _ : state) {
    auto bytes = rig.platform.Files().ReadAll(tp::UserProfile::userDataXMLName);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return tp::bench::Run(argc, argv, [](const tp::bench::MedianCollector& m) {
    double save = m.Counter("BM_SaveBesideDurableWrite", "ratio");
    // Median returns display units, so both benchmarks must keep the same Unit for this to be a
    // plain ratio.
    double load = m.Median("BM_ProfileLoad") / m.Median("BM_PlainRead");
    return std::vector<tp::bench::Goal>{
        {"profile save / durable write of the same bytes (paired)", save, "<= 1.2x", save <= 1.2},
        {"profile load / plain read of the file", load, "<= 5x", load <= 5.0},
    };
  });
}
