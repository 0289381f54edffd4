#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/Clock.h"
#include "platform/device/DataFolderLock.h"
#include "platform/device/DiskDataFolder.h"
#include "platform/device/JsonPreferences.h"
#include "platform/headless/CallLog.h"
#include "platform/headless/RecordingDevices.h"

namespace tp {

struct HeadlessOptions {
  std::string dataDir;  // empty: a fresh temporary folder, removed afterwards
  float fixedStep = 1.0f / 60.0f;
  int screenWidth = 720;
  int screenHeight = 1280;
  LocalDateTime now{2026, 6, 1, 12, 0, 0};
};

// One scripted input event, at a moment of game time.
struct InputEvent {
  enum class Kind { Down, Move, Up, Axes } kind = Kind::Down;
  double time = 0;
  int finger = 0;
  Vec2 position{0, 0};
  float horizontal = 0, vertical = 0;
};

// The headless backend: no window, a fixed time step, input from a script, real files
// and preferences in a folder, and devices that record their calls in order.
class HeadlessPlatform {
 public:
  HeadlessPlatform(Engine& engine, HeadlessOptions options = {});
  ~HeadlessPlatform();

  Engine& GetEngine() { return engine_; }
  float FixedStep() const { return options_.fixedStep; }
  void SetFixedStep(float step) { options_.fixedStep = step; }

  void Step() { engine_.Step(options_.fixedStep); }
  void StepFrames(int frames);
  // Steps until at least `seconds` more of game time have passed.
  void RunSeconds(double seconds);

  // Input applied at the start of the next frame.
  void TouchDown(int finger, Vec2 position);
  void TouchMove(int finger, Vec2 position);
  void TouchUp(int finger);
  void SetAxes(float horizontal, float vertical);
  // Input at given moments of game time (the demo solutions use this).
  void Schedule(std::vector<InputEvent> events);
  bool ScriptDone() const { return scriptAt_ >= script_.size(); }

  CallLog& Calls() { return calls_; }
  DiskDataFolder& Files() { return *files_; }
  JsonPreferences& Prefs() { return *prefs_; }
  FixedClock& Clock() { return clock_; }
  const std::string& DataDir() const { return dataDir_; }
  // The recording audio, haptics, notifications, share, bridge, analytics, social and capture.
  RecordingDevices& Recorded() { return *recorded_; }

 private:
  void Collect(InputState& state);
  void Apply(const InputEvent& e);

  Engine& engine_;
  HeadlessOptions options_;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  std::shared_ptr<DataFolderLock> lock_;  // held for the platform's life
  std::unique_ptr<DiskDataFolder> files_;
  std::unique_ptr<JsonPreferences> prefs_;
  FixedClock clock_;
  CallLog calls_;
  std::shared_ptr<RecordingDevices> recorded_;
  struct Finger {
    Vec2 position;
    TouchPhase phase;
  };
  std::map<int, Finger> fingers_;
  std::vector<InputEvent> pending_;
  std::vector<InputEvent> script_;
  size_t scriptAt_ = 0;
  float horizontal_ = 0, vertical_ = 0;
};

}  // namespace tp
