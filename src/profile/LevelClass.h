#pragma once
#include <string>

namespace tp {

// A level task. Part of the profile's types; nothing fills it yet.
struct LevelClass {
  std::string TaskName;
  std::string TaskDesc;
};

}  // namespace tp
