// Steady frames allocate nothing: the resting start screen and levels in play, counted by this
// program's own operator new (support/CountingAllocator.cpp) over frames after the first 60.
// Headless: the engine and game code; the GL renderer's frames are counted by bench_allocations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/UserProfile.h"
#include "session/GamePlay.h"
#include "support/CountingAllocator.h"

namespace tp {
namespace {

constexpr int kWarmFrames = 60, kCountedFrames = 240;

struct Case {
  const char* name;
  int level;  // 0: the start screen at rest
  // Frames of the counted ones that may allocate: a level's events (a star, the first dive,
  // a breath tick's log line of the driver) do; a per-frame allocation makes every frame do.
  int framesAllowed;
};

const Case kCases[] = {
    {"StartScreenAtRest", 0, 0},
    {"Level1InPlay", 1, kCountedFrames / 10},
    {"Level5InPlay", 5, kCountedFrames / 10},
    {"Level8InPlay", 8, kCountedFrames / 10},
};

class FrameAllocations : public ::testing::TestWithParam<Case> {};

TEST_P(FrameAllocations, SteadyFramesAllocateNothing) {
  const Case& c = GetParam();
  UserProfile::ResetClassMembers();
  GamePlay::ModeOverride = PlayMode::Path;
  Random::Seed(1);
  auto sink = Log::SetSink([](LogLevel, std::string_view) {});
  std::vector<uint64_t> perFrame;
  {
    Engine engine{std::make_shared<AssetDatabase>()};
    HeadlessPlatform platform(engine, HeadlessOptions{});
    engine.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    RegisterAllTypes();
    ASSERT_TRUE(Prefabs::Instantiate("Scenes/Main"));
    std::unique_ptr<Autoplay> play;
    if (c.level > 0) {
      play = std::make_unique<Autoplay>(engine, c.level);
      play->advanceProfile = true;
      for (int i = 0; i < 60 * 30 && !play->InPlay(); ++i) {
        platform.Step();
        if (!play->Observe()) break;
      }
      ASSERT_TRUE(play->InPlay()) << "level " << c.level << " did not start";
    }
    auto frame = [&] {
      const uint64_t before = counting::Allocations();
      platform.Step();
      if (play) play->Observe();
      return counting::Allocations() - before;
    };
    for (int i = 0; i < kWarmFrames; ++i) frame();
    for (int i = 0; i < kCountedFrames && (!play || play->InPlay()); ++i) perFrame.push_back(frame());
    engine.DestroyAllImmediate();
  }
  GamePlay::ModeOverride.reset();
  Log::SetSink(sink);
  ASSERT_GE(perFrame.size(), static_cast<size_t>(kCountedFrames / 2)) << "the level ended while it was counted";
  const auto allocating = std::count_if(perFrame.begin(), perFrame.end(), [](uint64_t n) { return n > 0; });
  uint64_t total = 0;
  for (uint64_t n : perFrame) total += n;
  EXPECT_LE(allocating, c.framesAllowed) << total << " allocations in " << allocating << " of " << perFrame.size()
                                         << " frames";
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameAllocations, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tp
