// The profile save (serialise, encipher, durable atomic write) beside the same durable
// write of the same bytes; the profile load beside a plain read of the file.
#include <fstream>
#include <sstream>

#include "BenchReport.h"
#include "app/Registration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/DataEncryptor.h"
#include "profile/UserProfile.h"

namespace {

struct ProfileRig {
  ProfileRig() : platform(engine) {
    tp::Log::SetSink([](tp::LogLevel, std::string_view) {});
    tp::RegisterAllTypes();
    engine.Assets().SetRoot(TIDEPATH_BENCH_ASSETS);
    tp::UserProfile::ResetClassMembers();
    profile = engine.CreateObject("Profile")->AddComponent<tp::UserProfile>();
  }
  ~ProfileRig() { tp::UserProfile::ResetClassMembers(); }
  tp::Engine engine;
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

void BM_ProfileLoad(benchmark::State& state) {
  ProfileRig rig;
  for (auto _ : state) {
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
    double save = m.Median("BM_ProfileSave") / m.Median("BM_DurableWriteSameBytes");
    double load = m.Median("BM_ProfileLoad") / m.Median("BM_PlainRead");
    return std::vector<tp::bench::Goal>{
        {"profile save / durable write of the same bytes", save, "<= 1.2x", save <= 1.2},
        {"profile load / plain read of the file", load, "<= 5x", load <= 5.0},
    };
  });
}
