#include "profile/UserProfile.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "profile/ProfileDocuments.h"

namespace tp {

namespace {
int IntAttribute(const pugi::xml_node& node, const char* name, int fallback = 0) {
  return ParseDecimal(node.attribute(name).value()).value_or(fallback);
}
}  // namespace

IPreferences* UserProfile::Prefs() { return Engine::HasCurrent() ? Engine::Current().GetDevices().prefs : nullptr; }
IDataFolder* UserProfile::Files() { return Engine::HasCurrent() ? Engine::Current().GetDevices().files : nullptr; }

void UserProfile::ResetClassMembers() {
  _UserCurrentLevel = 0;
  _CoinBalance = 0;
  heldCoins_ = 0;
  _PowerDetails.clear();
  _LevelDetails.clear();
}

void UserProfile::Awake() {
  // A later duplicate stays unregistered and inert: a second start-up would announce and
  // rewrite the same files again.
  if (!RegisterInstance(this)) return;
  ParseDataFiles();
}

std::string UserProfile::TakeStartupNotice() {
  std::string notice = std::move(startupNotice_);
  startupNotice_.clear();
  while (!notice.empty() && notice.back() == ' ') notice.pop_back();
  return notice;
}

bool UserProfile::TakeSaveFailureNotice() {
  if (!saveFailed_ || saveFailureTold_) return false;
  saveFailureTold_ = true;
  return true;
}

std::string UserProfile::ProgressProblem() const {
  if (!xdoc_userData) return "there is no saved game to keep progress in (see the errors above)";
  if (!xdoc_LevelData) return "there is no level data (see the errors above)";
  if (saveFailed_) return "a save failed (see the errors above)";
  return {};
}

void UserProfile::ParseDataFiles() {
  // The screen never dims while the game runs: the desktop and headless backends have no
  // sleep time-out to turn off.
  if (!Files()) {
    Log::Error("the profile has no data folder; progress will not be kept");
    return;
  }
  xdoc_userData = LoadOrRecover(userDataXMLName, "DataFiles/UserData", &ValidateUserDocument);

  IPreferences* prefs = Prefs();
  // The name and switches live in the settings file; without this a damaged one resets them
  // with no word to the player.
  if (prefs && !prefs->LoadProblem().empty())
    startupNotice_ += "Your settings were damaged, so your name, music and vibration are back to their defaults. ";
  if (prefs && prefs->GetInt("LevelUpdate_1", 0) == 0) {
    // This version's level data replaces whatever an earlier version left.
    prefs->SetInt("LevelUpdate_1", 1);
    xdoc_LevelData = CreateXMl(nullptr, LevelDataXMLName, "DataFiles/LevelData");
    if (xdoc_LevelData) {
      // This version's template replaces the copy too: the old level data is not wanted back.
      auto bytes = Files()->ReadAll(LevelDataXMLName);
      if (bytes && Files()->ReadAll(LevelDataXMLName + ".bak") != bytes)
        if (Status s = Files()->WriteAll(LevelDataXMLName + ".bak", *bytes); !s) Log::Error(s.ErrorMessage());
    }
  } else {
    xdoc_LevelData = LoadOrRecover(LevelDataXMLName, "DataFiles/LevelData", &ValidateLevelDocument);
  }
  LoadUserData();
  LoadLevelData();
}

void UserProfile::LoadUserData() {
  if (!xdoc_userData) return;
  pugi::xml_node root = xdoc_userData->document_element();

  // Rebuilt, not appended to, so a second session in the same process starts clean.
  _PowerDetails.clear();
  for (pugi::xml_node p : Descendants(root, "Power")) {
    _PowerDetails.emplace_back(IntAttribute(p, "id"), IntAttribute(p, "value"), p.attribute("Desc").value(),
                               IntAttribute(p, "PowerValue"));
    _PowerDetails.back()._powerSize = p.attribute("Size").as_float(0);
  }
  TakePowerSizesFromTemplate();

  if (pugi::xml_node coins = root.child("CoinValue")) {
    _CoinBalance = IntAttribute(coins, "value");
    heldCoins_ = 0;
    if (OnCoinsUpdated.HasListeners()) OnCoinsUpdated.Raise(_CoinBalance, false);
  }
  if (pugi::xml_node level = root.child("UserLevel")) {
    _UserCurrentLevel = IntAttribute(level, "value");
    ActualLevelToLoad = _UserCurrentLevel;
    if (_UserCurrentLevel > TotalLevels) {
      int stored = Prefs() ? Prefs()->GetInt("ActualLevel", -1) : -1;
      // A stored draw that names no level would spawn nothing, ever: drawn again instead.
      if (stored < 1 || stored > TotalLevels) stored = -1;
      // Without a stored draw, any level but the last; the draw is not stored.
      ActualLevelToLoad = stored != -1 ? stored : Random::Range(1, TotalLevels);
    }
    if (OnUserLevelUpdated.HasListeners()) OnUserLevelUpdated.Raise("Level");
  }
  if (pugi::xml_node n = root.child("PlayerNetID")) NetID = IntAttribute(n, "value");
  if (pugi::xml_node n = root.child("PlayerDressID")) DressID = IntAttribute(n, "value");
  if (pugi::xml_node n = root.child("DanceAnimationID")) AnimationID = IntAttribute(n, "value");
  if (pugi::xml_node n = root.child("PlayerCharacterID")) CharacterID = IntAttribute(n, "value");
  PlayerName = Prefs() ? Prefs()->GetString("PlayerName", "Player") : "Player";
  if (OnPowerCountUpdated.HasListeners()) OnPowerCountUpdated.Raise("power");
}

void UserProfile::TakePowerSizesFromTemplate() {
  // A save written before powers had sizes keeps its counts; the size and the description
  // that states it come from the built-in template.
  bool missing = false;
  for (const PowerData& p : _PowerDetails) missing = missing || p._powerSize <= 0;
  if (!missing) return;
  Result<XmlDocument> tpl = ParseXML("DataFiles/UserData", false, true);
  if (!tpl || !tpl.Value()) return;
  for (pugi::xml_node t : Descendants(tpl.Value()->document_element(), "Power")) {
    for (PowerData& p : _PowerDetails) {
      if (p._powerId != IntAttribute(t, "id") || p._powerSize > 0) continue;
      p._powerSize = t.attribute("Size").as_float(0);
      p._powerDesc = t.attribute("Desc").value();
    }
  }
}

void UserProfile::LoadLevelData() {
  _LevelDetails = std::vector<LevelData>();
  if (!xdoc_LevelData) return;
  for (pugi::xml_node l : Descendants(xdoc_LevelData->document_element(), "level")) {
    LevelData data;
    data.LevelNumber = IntAttribute(l, "LevelNo");
    data.LevelObjectCount = IntAttribute(l, "ObjectCount");
    std::string_view list = l.attribute("ObjectType").value();
    for (size_t start = 0; start <= list.size();) {
      size_t comma = list.find(',', start);
      if (comma == std::string_view::npos) comma = list.size();
      data.List_LevelObjectID.push_back(ParseDecimal(list.substr(start, comma - start)).value_or(0));
      start = comma + 1;
    }
    _LevelDetails.push_back(std::move(data));
  }
}

}  // namespace tp
