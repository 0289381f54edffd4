// The per-level flags and the breath of GamePlay, written only here: each setter says why
// the value changes.
#include "session/GamePlay.h"

namespace tp {

void GamePlay::BeginCapture(CreatureKind kind, Transform* animal) {
  // The shark's bite ends the level; it has no carry and no grace, so it names no animal.
  if (kind == CreatureKind::Shark) {
    isCaughtByShark = true;
    return;
  }
  IsCaughtbyAnyAnimal = true;
  CaptureAnimal = animal;
  if (kind == CreatureKind::Octopus) CaughtByOctopus = true;
}

void GamePlay::EndCapture(CreatureKind kind) {
  IsCaughtbyAnyAnimal = false;
  if (kind == CreatureKind::Octopus) CaughtByOctopus = false;
}

int GamePlay::CountStar() { return ++CollectedStar; }

void GamePlay::MarkJumpCompleted() { isJumpCompleted = true; }

void GamePlay::MarkJumpInWaterStarted() { IsJumpInWaterCompleted = true; }

void GamePlay::SetHeadInWater(bool inWater) { IsPlayerInWater = inWater; }

void GamePlay::MarkPathSet() { isPathSet = true; }

void GamePlay::MarkTreasureReached() { IsTreasureReached = true; }

void GamePlay::ClearPathSet() { isPathSet = false; }

void GamePlay::MarkFirstPathGiven() { isFirstTime = false; }

void GamePlay::ExpectFirstPath() { isFirstTime = true; }

void GamePlay::ResetLevelFlags() {
  ClearPathSet();
  ExpectFirstPath();
  IsPlayerDive = false;
  isJumpCompleted = false;
  IsJumpInWaterCompleted = false;
  isCaughtByShark = false;
  IsPlayerInWater = false;
  CaughtByOctopus = false;
  IsCaughtbyAnyAnimal = false;
  IsTreasureReached = false;
  CollectedStar = 0;
}

void GamePlay::FillBreathForLevelStart() { Health = kStartBreath; }

void GamePlay::GainBreath(int amount) { Health += amount; }

void GamePlay::LoseBreath(int amount) { Health -= amount; }

}  // namespace tp
