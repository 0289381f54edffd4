#pragma once
#include "platform/core/MathTypes.h"
#include "session/CameraMovement.h"
#include "session/GamePlay.h"
#include "session/WayPointManager.h"

namespace tp {

// Reaches the session's internals that no other component may touch, and the private
// routines that only input would start. One definition for the whole suite.
struct GamePlayTestAccess {
  static WayPointManager* Follower(GamePlay& g) { return g.script_Ref.Get(); }
  static void Spawn(GamePlay& g) { g.SpawnLevel(); }
  static void LevelComplete(GamePlay& g) { g.LevelComplete(); }
  static void StartLevelAfterReload(GamePlay& g) { g.StartLevelAfterReload(); }
  static void StartSplash(GamePlay& g) { g.StartRoutine(g.StartWaterParticles()); }
  static void CameraBand(CameraMovement& c, Vec3 start, Vec3 end) {
    c.CameraStartPos = start;
    c.CameraEndPos = end;
  }
};

}  // namespace tp
