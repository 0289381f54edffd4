#pragma once
// The states of a shipped animator controller (assets/Animations/<name>.json), for tests that
// check the game's named states against what the prefab generator writes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tp::test {

// State value -> state name of `controller`, which must switch on `parameter`.
inline std::map<int, std::string> ShippedControllerStates(const std::string& controller, const std::string& parameter) {
  std::ifstream in(std::string(TIDEPATH_TEST_ASSETS) + "/Animations/" + controller + ".json");
  EXPECT_TRUE(in) << controller;
  std::map<int, std::string> out;
  if (!in) return out;
  const nlohmann::json doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc.value("parameter", ""), parameter) << controller;
  for (const auto& s : doc.at("states")) out[s.at("value").get<int>()] = s.at("name").get<std::string>();
  return out;
}

}  // namespace tp::test
