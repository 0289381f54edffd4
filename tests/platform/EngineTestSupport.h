/*
 * Gives tests an engine on the headless platform and a component that logs the hooks it gets. Each
 * Probe adds one line per hook to a single static list, so the order of calls across several
 * objects can be compared as plain strings. The fixture registers Probe by name and empties that
 * list before each test body runs.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessPlatform.h"

namespace tp::test {

// Records every hook it receives as "<object>.<Hook>" into a shared list.
class Probe : public Component {
 public:
  // One list serves all probes of all engines in the process, so lines from an earlier test would
  // stay if the fixture did not clear it.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void OnDisable() override { Record("OnDisable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    // Off by default, so per-frame hooks do not flood the log of a test that steps many frames.
    if (recordUpdates) Record("Update");
  }
  void LateUpdate() override {
    if (recordUpdates) Record("LateUpdate");
  }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }

  void Ping() { Record("Ping"); }
  void PingInt(int v) { Record("PingInt " + std::to_string(v)); }
  void PingString(const std::string& s) { Record("PingString " + s); }

  static void Register() {
    TypeBuilder<Probe>("Probe")
        .Field("recordUpdates", &Probe::recordUpdates)
        .Field("label", &Probe::label)
        .Field("target", &Probe::target)
        .Field("other", &Probe::other)
        .Method("Ping", &Probe::Ping)
        .Method("PingInt", &Probe::PingInt)
        .Method("PingString", &Probe::PingString)
        .Register();
  }

  bool recordUpdates = false;
  std::string label;
  Handle<SceneObject> target;
  Handle<Probe> other;

 private:
  void Record(const std::string& hook) { Calls().push_back(GetSceneObject().Name() + "." + hook); }
};

// A fresh engine with the headless backend for each test.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : platform(engine) {
    Probe::Register();
    Probe::Calls().clear();
  }
  std::vector<std::string>& Calls() { return Probe::Calls(); }

  // Declared before platform because members are built in declaration order and platform's
  // constructor takes the engine; destruction runs the other way round.
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform;
};

}  // namespace tp::test
