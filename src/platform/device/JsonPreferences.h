#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/core/Devices.h"

namespace tp {

// Preferences kept as one JSON object in a file of the data folder, saved whole and
// atomically on every change. A damaged file is moved aside and the defaults are used.
class JsonPreferences : public IPreferences {
 public:
  JsonPreferences(IDataFolder& folder, std::string fileName = "preferences.json");

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  Status Save() override;

  // What happened when the file was read, for the player's one message.
  std::string LoadProblem() const override { return loadProblem_; }

 private:
  void Load();
  void SaveOrReport();

  using Value = std::variant<int, std::string>;
  // Whether `key` already holds `value` on disk as well as here, so setting it again can be skipped.
  bool Unchanged(std::string_view key, const Value& value) const;

  IDataFolder& folder_;
  std::string fileName_;
  std::map<std::string, Value, std::less<>> values_;
  std::string loadProblem_;
  bool unsaved_ = false;  // the last save failed: memory is ahead of the file
};

}  // namespace tp
