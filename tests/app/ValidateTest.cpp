// The content validator: the shipped assets pass, and each broken contract is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/Validate.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ProgramRun.h"
#include "support/JoinedLines.h"

namespace tp {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string kFixture = std::string(TIDEPATH_TEST_FIXTURES) + "/app";

TEST(ValidateProgram, ShippedAssetsKeepTheContract) {
  test::ProgramResult run = test::RunTidepath("--validate");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("keep the contract"), std::string::npos) << run.output;
}

TEST(ValidateProgram, TheShippedSceneHasThirtyLevelsEachWithItsTemplatesAndCamera) {
  // The profile plays levels 1 to TotalLevels in order; the check below also wants every one
  // of them in all three variants and in the camera list.
  Engine engine{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform{engine};
  engine.Assets().SetRoot(TIDEPATH_TEST_ASSETS);
  RegisterAllTypes();
  int total = 0;
  EXPECT_TRUE(Validate::MainScene("Scenes/Main", &total).empty());
  EXPECT_EQ(total, 30);
  for (int level : {11, 30})
    for (LevelVariant v : {LevelVariant::Path, LevelVariant::JoyStick, LevelVariant::JoyStickInWater})
      EXPECT_TRUE(Validate::LevelTemplate(Validate::TemplatePath(level, v)).empty()) << level;
}

TEST(ValidateProgram, TemplateWithoutEndPointFailsNamingFileAndChild) {
  // The fixture's path template lacks "EndPoint"; everything else in it is sound.
  test::ProgramResult run = test::RunTidepath("--validate --assets \"" + kFixture + "\"");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("LevelPrefab/Level_1: missing the child \"EndPoint\" directly under the root"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("1 error(s)"), std::string::npos) << run.output;
}

json* FindNamed(json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (json& c : node["children"])
    if (json* hit = FindNamed(c, name)) return hit;
  return nullptr;
}

void RemoveNamed(json& node, const std::string& name) {
  if (!node.contains("children")) return;
  auto& kids = node["children"];
  for (size_t i = 0; i < kids.size(); ++i) {
    if (kids[i].value("name", "") == name) {
      kids.erase(i);
      return;
    }
    RemoveNamed(kids[i], name);
  }
}

void RemoveComponent(json& node, const std::string& type) {
  auto& comps = node["components"];
  for (size_t i = 0; i < comps.size(); ++i)
    if (comps[i].value("type", "") == type) {
      comps.erase(i);
      return;
    }
}

json* Component(json& node, const std::string& type) {
  for (json& c : node["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

struct BreakCase {
  const char* name;
  const char* file;  // under the fixture root, without extension
  std::function<void(json&)> breakIt;
  const char* expected;
};

class ValidateRules : public ::testing::TestWithParam<BreakCase> {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    root_ = fs::temp_directory_path() / ("tidepath_validate_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::copy(kFixture, root_, fs::copy_options::recursive);
    engine_.Assets().SetRoot(root_.string());
    RegisterAllTypes();
  }
  void TearDown() override { fs::remove_all(root_); }

  json Read(const std::string& file) const {
    std::ifstream in(root_ / (file + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return json::parse(text, nullptr, false);
  }
  // Writes the changed file and starts a fresh asset database, which has not read it yet.
  void Write(const std::string& file, const json& j) {
    std::ofstream(root_ / (file + ".json")) << j.dump(1);
    engine_.SetAssets(std::make_shared<AssetDatabase>());
    engine_.Assets().SetRoot(root_.string());
  }

  Engine engine_{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform_{engine_};
  fs::path root_;
};

using test::Joined;

TEST_P(ValidateRules, NamesTheBrokenContract) {
  const BreakCase& c = GetParam();
  json j = Read(c.file);
  ASSERT_FALSE(j.is_discarded());
  // Sound before the change, so the error below comes from it.
  const bool scene = std::string(c.file).rfind("Scenes/", 0) == 0;
  ASSERT_TRUE((scene ? Validate::MainScene(c.file) : Validate::LevelTemplate(c.file)).empty());
  c.breakIt(j);
  Write(c.file, j);
  std::vector<std::string> errors = scene ? Validate::MainScene(c.file) : Validate::LevelTemplate(c.file);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(Joined(errors).find(c.expected), std::string::npos) << Joined(errors);
  for (const std::string& e : errors) EXPECT_NE(e.find(c.file), std::string::npos) << "names its file: " << e;
}

const char* kJoy = "LevelPrefab/Level_1_JoyStick";

INSTANTIATE_TEST_SUITE_P(
    Contract, ValidateRules,
    ::testing::Values(
        BreakCase{"MissingEndPoint", kJoy, [](json& j) { RemoveNamed(j, "EndPoint"); },
                  "missing the child \"EndPoint\""},
        BreakCase{"NoLevelManager", kJoy, [](json& j) { RemoveComponent(j, "LevelManager"); },
                  "the root needs a LevelManager"},
        BreakCase{"NoDemoSolution", kJoy, [](json& j) { RemoveComponent(j, "DemoSolution"); }, "needs a DemoSolution"},
        BreakCase{"NoStickInput", kJoy,
                  [](json& j) { (*Component(j, "DemoSolution"))["fields"]["JoyStickInputs"] = json::array(); },
                  "JoyStickInputs is empty"},
        BreakCase{"TwoJumpPoints", kJoy, [](json& j) { RemoveNamed(j, "Hop_1"); }, "at least three jump-in points"},
        BreakCase{"OctopusWithoutLiftPoint", kJoy, [](json& j) { RemoveNamed(j, "OctopusUpPosition"); },
                  "\"OctopusUpPosition\""},
        BreakCase{"KrakenWithoutLiftPoint", kJoy, [](json& j) { RemoveNamed(j, "KrakeUpPosition"); },
                  "SeaAnimals/KrakeUpPosition"},
        BreakCase{"SharkWithoutBubbles", kJoy, [](json& j) { RemoveNamed(j, "BubbleParticles"); },
                  "\"BubbleParticles\""},
        BreakCase{"ThreeStars", kJoy,
                  [](json& j) {
                    json star = *FindNamed(j, "Star_1");
                    star["name"] = "Star_3";
                    j["children"].push_back(star);
                  },
                  "3 star pickups"},
        BreakCase{"DrawingSurfaceOffItsLayer", kJoy, [](json& j) { (*FindNamed(j, "ColliderCube"))["layer"] = 0; },
                  "layer \"ColliderCube\""},
        BreakCase{"NoJoystickMover", kJoy,
                  [](json& j) { RemoveComponent(*FindNamed(j, "JoyStickCube"), "PlayerMovement"); },
                  "needs a PlayerMovement"},
        BreakCase{"UnknownComponent", kJoy,
                  [](json& j) {
                    (*FindNamed(j, "Shark"))["components"].push_back({{"type", "SharkMovemnt"}});
                  },
                  "unknown component type \"SharkMovemnt\""},
        BreakCase{"NoCameraEntry", "Scenes/Main",
                  [](json& j) {
                    (*Component(*FindNamed(j, "Session"), "GamePlay"))["fields"]["ListOfCameraAnimation"] =
                        json::array();
                  },
                  "ListOfCameraAnimation has no entry for level 1"},
        BreakCase{"StarBarWithoutIcons", "Scenes/Main", [](json& j) { RemoveNamed(j, "StarParent"); },
                  "needs a child \"StarParent\""},
        BreakCase{"NoSeaBackdrop", "Scenes/Main",
                  [](json& j) { RemoveComponent(*FindNamed(j, "GameCamera"), "SeaBackdrop"); },
                  "no SeaBackdrop in the scene"},
        BreakCase{"SeaOffTheWater", "Scenes/Main",
                  [](json& j) {
                    (*Component(*FindNamed(j, "GameCamera"), "SeaBackdrop"))["fields"]["surfaceObject"] = "Water";
                  },
                  "SeaBackdrop.surfaceObject must be \"SurfaceCollider\""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ValidateRules, ReportsEveryErrorOfATemplateAtOnce) {
  json j = Read(kJoy);
  RemoveNamed(j, "EndPoint");
  RemoveNamed(j, "SmokeParticles");
  RemoveComponent(j, "DemoSolution");
  Write(kJoy, j);
  const std::string all = Joined(Validate::LevelTemplate(kJoy));
  for (const char* part : {"\"EndPoint\"", "\"SmokeParticles\"", "DemoSolution"})
    EXPECT_NE(all.find(part), std::string::npos) << part << " in\n" << all;
}

}  // namespace
}  // namespace tp
