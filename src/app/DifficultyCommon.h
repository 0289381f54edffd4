#pragma once
// What the two difficulty measures (bent routes and the planning player) share: the levels and
// modes they go through, and the report's text.
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/App.h"
#include "app/Cli.h"
#include "platform/core/MathTypes.h"
#include "session/GamePlay.h"

namespace tp::report {

// The mode as the command line spells it.
inline const char* ModeLabel(PlayMode m) {
  switch (m) {
    case PlayMode::Path:
      return "path";
    case PlayMode::JoyStick:
      return "joystick";
    case PlayMode::JoyStickInWater:
      return "joystick-inwater";
  }
  return "?";
}

inline std::string Fmt(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

inline std::string Percent(int part, int whole) { return whole ? Fmt("%.0f", 100.0 * part / whole) : std::string("-"); }

// The levels asked for, or every shipped level (Level_1.json, Level_2.json, ... until one is missing).
inline std::vector<int> MeasuredLevels(std::vector<int> levels, const std::string& assetsRoot) {
  std::error_code ec;
  if (levels.empty())
    for (int l = 1; std::filesystem::exists(
             std::filesystem::path(assetsRoot) / "LevelPrefab" / ("Level_" + std::to_string(l) + ".json"), ec);
         ++l)
      levels.push_back(l);
  return levels;
}

// The modes asked for, or all three.
inline std::vector<PlayMode> MeasuredModes(std::vector<PlayMode> modes) {
  if (modes.empty()) modes = {PlayMode::Path, PlayMode::JoyStick, PlayMode::JoyStickInWater};
  return modes;
}

// The polyline cut into pieces no longer than `spacing`, its corners kept.
inline std::vector<Vec2> Resample(const std::vector<Vec2>& pts, float spacing) {
  std::vector<Vec2> out;
  if (pts.empty()) return out;
  out.push_back(pts.front());
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vec2 a = pts[i - 1], b = pts[i];
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / spacing)));
    for (int s = 1; s <= steps; ++s) out.push_back(a + (b - a) * (static_cast<float>(s) / steps));
  }
  return out;
}

// The options both measures take from the command line: assets, levels, mode and seed. False
// (with the reason printed) when the game's assets cannot be found.
template <class Options>
bool CommonOptions(const CliOptions& cli, Options& o) {
  o.assetsRoot = cli.assetsDir.empty() ? App::FindAssetsRoot() : cli.assetsDir;
  if (o.assetsRoot.empty()) {
    std::fprintf(stderr, "tidepath: cannot find the game's assets\n");
    return false;
  }
  o.levels = cli.difficultyLevels;
  if (cli.mode == "path") o.modes = {PlayMode::Path};
  if (cli.mode == "joystick") o.modes = {PlayMode::JoyStick};
  if (cli.mode == "joystick-inwater") o.modes = {PlayMode::JoyStickInWater};
  o.seed = cli.seed.value_or(1);
  return true;
}

// Every run saves a fresh profile, synced to disk; in memory the whole table is ten times
// faster.
inline void KeepRunsInMemory() {
  std::error_code ec;
  if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec)) ::setenv("TMPDIR", "/dev/shm", 0);
}

}  // namespace tp::report
