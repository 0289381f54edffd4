#pragma once
#include <vector>

namespace tp {

// One entry of the level data file.
struct LevelData {
  int LevelNumber = 0;
  int LevelObjectCount = 0;
  std::vector<int> List_LevelObjectID;

  friend bool operator==(const LevelData&, const LevelData&) = default;
};

}  // namespace tp
