#pragma once
// A fixture over the shipped assets whose main scene a test may change: every folder but
// Scenes is linked, Main.json is a copy, and Write has the engine read the changed file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace tp::test {

// The first node called `name` in the tree under `node`, or null.
inline nlohmann::json* Named(nlohmann::json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (nlohmann::json& c : node["children"])
    if (nlohmann::json* hit = Named(c, name)) return hit;
  return nullptr;
}

template <class Param>
class EditableMainScene : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    root_ = fs::temp_directory_path() / ("tidepath_main_scene_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::create_directories(root_ / "Scenes");
    for (const auto& entry : fs::directory_iterator(TIDEPATH_TEST_ASSETS))
      if (entry.path().filename() != "Scenes")
        fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    fs::copy_file(fs::path(TIDEPATH_TEST_ASSETS) / "Scenes" / "Main.json", root_ / "Scenes" / "Main.json");
    engine_.Assets().SetRoot(root_.string());
    RegisterAllTypes();
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  nlohmann::json Read() const {
    std::ifstream in(root_ / "Scenes" / "Main.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  void Write(const nlohmann::json& j) {
    std::ofstream(root_ / "Scenes" / "Main.json") << j.dump(1);
    engine_.SetAssets(std::make_shared<AssetDatabase>());
    engine_.Assets().SetRoot(root_.string());
  }

  Engine engine_{std::make_shared<AssetDatabase>()};
  HeadlessPlatform platform_{engine_};
  std::filesystem::path root_;
};

}  // namespace tp::test
