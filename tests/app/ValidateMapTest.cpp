// The validator on the shipped map of the sea: each broken tile is named.
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "support/EditableMainScene.h"
#include "support/JoinedLines.h"

namespace tp {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using test::Named;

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

using ValidateMap = test::EditableMainScene<MapBreak>;

TEST_P(ValidateMap, NamesTheBrokenTile) {
  const MapBreak& c = GetParam();
  ASSERT_TRUE(Validate::MainScene("Scenes/Main").empty()) << test::Joined(Validate::MainScene("Scenes/Main"));
  json scene = Read();
  ASSERT_FALSE(scene.is_discarded());
  c.breakIt(scene);
  Write(scene);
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
