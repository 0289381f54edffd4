#pragma once
#include <cstdint>

namespace tp {

// Game time of the running engine.
class Time {
 public:
  static float DeltaTime();  // seconds this frame advanced game time by
  // DeltaTime at the scenery's pace: for decoration that moves by itself (Engine::SceneryPace).
  static float SceneryDeltaTime();
  static double GameTime();  // seconds of game time since the engine started
  static float TimeF() { return static_cast<float>(GameTime()); }
  static uint64_t FrameCount();
};

}  // namespace tp
