/*
 * Gives the service tests a game without a window or real devices, plus a way to read what was
 * logged. ServicesWorld sets up the asset root, the clip loader and the registered types in its
 * constructor, and tests then add components and look at the platform's call log. LogCapture takes
 * over the global log sink for as long as it lives.
 */
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/EngineTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/AudioClip.h"
#include "platform/device/AudioSource.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/AudioManager.h"
#include "services/ServicesTypes.h"
#include "services/VibrationController.h"

namespace tp::test {

// A headless engine with the shipped assets and every type registered.
struct ServicesWorld {
  explicit ServicesWorld(HeadlessOptions options = {}) : platform(engine, std::move(options)) {
    engine.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
    RegisterAudioClipLoader(engine.Assets());
    RegisterEngineTypes();
    RegisterServicesTypes();
  }

  // A clip that fails to load is recorded as a test failure and comes back as null, so the test
  // goes on and callers may get a null pointer.
  std::shared_ptr<AudioClip> Clip(const std::string& path) {
    auto r = engine.Assets().Get<AudioClip>(path);
    EXPECT_TRUE(r.Ok()) << (r.Ok() ? "" : r.ErrorMessage());
    return r.Ok() ? r.Value() : nullptr;
  }

  // The audio objects of the main scene: music and effects players, the vibration front
  // and the manager, built inactive and then woken together as a loaded scene would be.
  AudioManager& MakeAudio(bool withMusic = true) {
    // Objects under Staging stay inactive, which leaves time to set the fields below before a
    // component wakes and uses them.
    SceneObject* root = engine.CreateObject("Audio", &engine.Staging());
    auto* bg = engine.CreateObject("AudioSource_BG", root)->AddComponent<AudioSource>();
    if (withMusic) bg->clip = Clip("Sounds/BackgroundMusic");
    bg->loop = true;
    auto* sfx = engine.CreateObject("AudioSource_SFX", root)->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    engine.CreateObject("Vibration", root)->AddComponent<VibrationController>();
    auto* am = root->AddComponent<AudioManager>();
    am->AudioSource_BG = bg;
    am->AudioSource_SFX = sfx;
    am->AudioClip_ButtonPress = Clip("Sounds/ButtonPress");
    am->AudioClip_CoinCollect = Clip("Sounds/CoinCollect");
    am->AudioClip_DrumStart = Clip("Sounds/DrumStart");
    am->AudioClip_DrumEnd = Clip("Sounds/DrumEnd");
    am->AudioClip_LevelFail = Clip("Sounds/LevelFail");
    am->AudioClip_Positive = Clip("Sounds/Positive");
    // Moving the root into the live scene wakes everything under it, so this has to come after the
    // last field is set.
    root->SetParent(&engine.Root());
    return *am;
  }

  template <class T>
  T& Make(const std::string& name) {
    return *engine.CreateObject(name)->AddComponent<T>();
  }

  CallLog& Calls() { return platform.Calls(); }

  // Must stay declared before platform: members are built in this order, and platform's
  // constructor is given the engine. Destruction runs the other way, so the engine outlives the
  // platform.
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform;
};

// Collects log lines while alive.
struct LogCapture {
  LogCapture() {
    // The sink holds this object's address, so a capture must not be copied or moved while it is
    // active. Each message is copied because a string_view does not own its text.
    previous = Log::SetSink([this](LogLevel level, std::string_view m) { lines.push_back({level, std::string(m)}); });
  }
  // Puts back the sink that was there before. Nested captures must therefore end in reverse order,
  // as local variables do.
  ~LogCapture() { Log::SetSink(previous); }
  bool Has(LogLevel level, const std::string& text) const {
    for (auto& [l, m] : lines)
      if (l == level && m.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::pair<LogLevel, std::string>> lines;
  Log::Sink previous;
};

}  // namespace tp::test
