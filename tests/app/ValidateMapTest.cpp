// The validator on the shipped map of the sea: each broken tile is named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/Validate.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/JoinedLines.h"

namespace tp {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

json* Named(json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (json& c : node["children"])
    if (json* hit = Named(c, name)) return hit;
  return nullptr;
}

json& Tile(json& scene, int place) {
  json* tiles = Named(*Named(scene, "LevelMapScreen"), "Tiles");
  return (*tiles)["children"][static_cast<size_t>(place - 1)];
}

json& ComponentOf(json& node, const std::string& type) {
  for (json& c : node["components"])
    if (c.value("type", "") == type) return c;
  static json none;
  return none;
}

struct MapBreak {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* expected;
};

class ValidateMap : public ::testing::TestWithParam<MapBreak> {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : name)
      if (ch == '/') ch = '_';
    root_ = fs::temp_directory_path() / ("tidepath_validate_map_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::copy(TIDEPATH_TEST_ASSETS, root_, fs::copy_options::recursive);
    engine_.Assets().SetRoot(root_.string());
    RegisterAllTypes();
  }
  void TearDown() override { fs::remove_all(root_); }
  json ReadScene() const {
    std::ifstream in(root_ / "Scenes" / "Main.json");
    return json::parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), nullptr,
                       false);
  }
  void WriteScene(const json& j) {
    std::ofstream(root_ / "Scenes" / "Main.json") << j.dump(1);
    engine_.SetAssets(std::make_shared<AssetDatabase>());
    engine_.Assets().SetRoot(root_.string());
  }

  Engine engine_{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform_{engine_};
  fs::path root_;
};

TEST_P(ValidateMap, NamesTheBrokenTile) {
  const MapBreak& c = GetParam();
  ASSERT_TRUE(Validate::MainScene("Scenes/Main").empty()) << test::Joined(Validate::MainScene("Scenes/Main"));
  json scene = ReadScene();
  ASSERT_FALSE(scene.is_discarded());
  c.breakIt(scene);
  WriteScene(scene);
  const std::string errors = test::Joined(Validate::MainScene("Scenes/Main"));
  EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ValidateMap,
    ::testing::Values(MapBreak{"ATileCallsWithAnotherPlace",
                               [](json& j) { ComponentOf(Tile(j, 3), "Button")["fields"]["onClick"][0]["int"] = 4; },
                               "a map tile's Button must call LevelMapScreen.OnTileButtonPressed with its place, 3"},
                      MapBreak{"ATileWithoutAButton",
                               [](json& j) {
                                 json& comps = Tile(j, 7)["components"];
                                 for (size_t i = 0; i < comps.size(); ++i)
                                   if (comps[i].value("type", "") == "Button") comps.erase(i);
                               },
                               "OnTileButtonPressed with its place, 7"},
                      MapBreak{"ATileWithoutItsLock",
                               [](json& j) {
                                 json& kids = Tile(j, 5)["children"];
                                 for (size_t i = 0; i < kids.size(); ++i)
                                   if (kids[i].value("name", "") == "Lock") kids.erase(i);
                               },
                               "a map tile needs a child \"Lock\""},
                      MapBreak{"NoTiles",
                               [](json& j) {
                                 ComponentOf(*Named(j, "LevelMapScreen"), "LevelMapScreen")["fields"].erase("Tiles");
                               },
                               "LevelMapScreen.Tiles must point at an object whose children are the tiles"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tp
