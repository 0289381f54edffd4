#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tp {

struct CliOptions;
class DemoSolution;
class SceneObject;

// The three template variants of a level, as the session picks them.
enum class LevelVariant { Path, JoyStick, JoyStickInWater };

// Checks the shipped content against what the game code looks up by name: every level
// template (named children, components, contact names, layers, demo solution) and the main
// scene (session references, camera entries, screens), and the data templates. Every error found is reported, each
// naming the file and the object inside it; nothing is fixed and nothing is woken.
class Validate {
 public:
  // The variant a template path stands for ("_JoyStick", "_JoyStick_InWater" or none).
  static LevelVariant VariantOf(std::string_view templatePath);
  // Asset path of level n's template in a variant ("LevelPrefab/Level_3_JoyStick").
  static std::string TemplatePath(int level, LevelVariant variant);

  // One level template, by asset path without extension. Empty: it keeps the contract.
  static std::vector<std::string> LevelTemplate(std::string_view path);
  // The contract checks on an already built (not woken) template tree.
  static std::vector<std::string> LevelTree(const SceneObject& root, std::string_view path, LevelVariant variant);
  // The main scene; `totalLevels` receives the profile's level count (10 when the scene has
  // no profile to say otherwise).
  static std::vector<std::string> MainScene(std::string_view path, int* totalLevels = nullptr);
  // The two data templates ("DataFiles/UserData", "DataFiles/LevelData"): each parses and
  // holds what the profile requires of a stored file.
  static std::vector<std::string> DataTemplates();
  // Everything under the current asset root: "Scenes/Main", every file in LevelPrefab/ and
  // all three variants of every level the profile counts.
  static std::vector<std::string> All();

  // What keeps a demo solution from being played in its time limit, or empty: no strokes (path
  // levels) or stick input (joystick levels), a point far outside any level, more drawing than
  // the time limit holds at one point a frame.
  static std::string DemoProblem(const DemoSolution& demo, LevelVariant variant);
  // The farthest any object or demo point may lie from the origin, in world units; the levels
  // span a few tens.
  static constexpr float kWorldLimit = 1000;

  // `tidepath --validate`: prints each error and a summary; 0 only when nothing was found.
  static int Run(const CliOptions& options);
};

}  // namespace tp
