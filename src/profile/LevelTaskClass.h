#pragma once
#include <vector>

#include "profile/LevelClass.h"

namespace tp {

// The tasks of one level. Part of the profile's types; nothing fills it yet.
struct LevelTaskClass {
  int levelNumber = 0;
  std::vector<LevelClass> ListOfLevelClass;
};

}  // namespace tp
