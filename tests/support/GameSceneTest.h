#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/UserProfile.h"

namespace tp {

// A game scene on the headless backend: every type registered, the profile's class-wide state
// fresh, a fixed random seed, and the error lines logged meanwhile kept in `errors`.
class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest(uint64_t seed, double runLimit) : platform(engine), runLimit_(runLimit) {
    RegisterAllTypes();
    UserProfile::ResetClassMembers();
    Random::Seed(seed);
    previousSink_ = Log::SetSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~GameSceneTest() override { Log::SetSink(previousSink_); }

  // Runs frames until `done` holds (at most `limit` seconds, or the fixture's own limit);
  // returns the game time then.
  template <class F>
  double RunUntil(F done, double limit) {
    const double end = engine.GameTime() + limit;
    while (!done() && engine.GameTime() < end) platform.Step();
    return engine.GameTime();
  }
  template <class F>
  double RunUntil(F done) {
    return RunUntil(done, runLimit_);
  }

  Engine engine{std::make_shared<AssetDatabase>()};
  mutable HeadlessPlatform platform;
  std::vector<std::string> errors;

 private:
  double runLimit_;
  Log::Sink previousSink_;
};

}  // namespace tp
