// The validator holds the shipped main scene to what its screens need: taking away a button a
// screen's code is meant for, the in-level cue or the share notice is named as an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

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

bool Remove(json& node, const std::string& name) {
  if (!node.contains("children")) return false;
  auto& kids = node["children"];
  for (size_t i = 0; i < kids.size(); ++i) {
    if (kids[i].value("name", "") == name) {
      kids.erase(i);
      return true;
    }
    if (Remove(kids[i], name)) return true;
  }
  return false;
}

json* ComponentOf(json& node, const std::string& type) {
  for (json& c : node["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

struct ScreenCase {
  const char* name;
  std::function<bool(json&)> breakIt;  // false: the scene no longer has what the case changes
  const char* expected;
};

using ValidateScreens = test::EditableMainScene<ScreenCase>;

TEST_P(ValidateScreens, NamesWhatAScreenLacks) {
  const ScreenCase& c = GetParam();
  json j = Read();
  ASSERT_FALSE(j.is_discarded());
  ASSERT_TRUE(Validate::MainScene("Scenes/Main").empty()) << test::Joined(Validate::MainScene("Scenes/Main"));
  ASSERT_TRUE(c.breakIt(j));
  Write(j);
  const std::string errors = test::Joined(Validate::MainScene("Scenes/Main"));
  EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
}

// Points a button at another handler of its screen, so the scene still loads.
std::function<bool(json&)> Rebind(const char* button, const char* method) {
  return [=](json& j) {
    json* b = Named(j, button);
    json* click = b ? ComponentOf(*b, "Button") : nullptr;
    if (!click) return false;
    click->at("fields").at("onClick").at(0)["method"] = method;
    return true;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ValidateScreens,
    ::testing::Values(
        ScreenCase{"NoShareButton", [](json& j) { return Remove(j, "Button_Share"); },
                   "\"Canvas/Screens/LevelCompleteScreen\": needs the Share button"},
        ScreenCase{"NoFeedbackButton", [](json& j) { return Remove(j, "Button_Feedback"); },
                   "\"Canvas/Screens/SettingScreen\": needs the Send feedback button"},
        ScreenCase{"NoPlayCue", [](json& j) { return Remove(j, "PlayCue"); },
                   "\"Canvas/Screens/GamePlayScreen\": the in-level screen needs a PlayCue"},
        ScreenCase{"PlayCueWithoutHand",
                   [](json& j) {
                     json* cue = Named(j, "PlayCue");
                     json* comp = cue ? ComponentOf(*cue, "PlayCue") : nullptr;
                     return comp && comp->at("fields").erase("Hand") == 1;
                   },
                   "PlayCue.Hand must point at the level-1 hand"},
        ScreenCase{"NoBubbleTrailCounter", [](json& j) { return Remove(j, "Power_3"); },
                   "needs the Bubble Trail counter: a button bound to StartScreen.OnPowerButtonPressed 3"},
        ScreenCase{"NoSoundsSwitch", Rebind("Button_Sound", "OnMusicButtonPressed"),
                   "needs the sound-effects switch: a button bound to SettingScreen.OnSoundButtonPressed"},
        ScreenCase{"NoPlayButton", Rebind("Button_Start", "OnStoreButtonPressed"), "needs the Play button"},
        ScreenCase{"NoRetryButton", Rebind("Button_Retry", "OnHomeButtonPressed"), "needs the Retry button"},
        ScreenCase{"NoShareNotice", [](json& j) { return Remove(j, "ShareNotice"); },
                   "a ShareController needs a ShareNotice in the scene"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tp
