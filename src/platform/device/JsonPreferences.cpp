#include "platform/device/JsonPreferences.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace tp {

JsonPreferences::JsonPreferences(IDataFolder& folder, std::string fileName)
    : folder_(folder), fileName_(std::move(fileName)) {
  Load();
}

void JsonPreferences::Load() {
  auto text = folder_.ReadAll(fileName_);
  if (!text) {
    // Something that is not a file (a FIFO, a link) is never read; the next save replaces it.
    if (std::string kind = folder_.NotAFile(fileName_); !kind.empty())
      loadProblem_ = "the settings file " + fileName_ + " is " + kind + ", not a file; the defaults are used";
    return;
  }
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    // Moved, not copied: the next save writes a new file in its place.
    const std::string kept = folder_.SetAside(fileName_);
    loadProblem_ = "the settings file was damaged; " +
                   (kept.empty() ? "it could not be kept aside" : "it was kept as " + kept) +
                   " and the defaults are used";
    Log::Warning(loadProblem_);
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Odd values (floats, lists, huge numbers) are skipped one by one, not fatal.
    if (it->is_number_integer()) {
      long long v = it->get<long long>();
      if (v >= INT32_MIN && v <= INT32_MAX) values_[it.key()] = static_cast<int>(v);
    } else if (it->is_string()) {
      values_[it.key()] = it->get<std::string>();
    }
  }
}

int JsonPreferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

std::string JsonPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(defaultValue);
}

// Setting the value a key already has writes nothing: screens set their defaults on every
// start, and each save is a durable write.
bool JsonPreferences::Unchanged(std::string_view key, const Value& value) const {
  auto it = values_.find(key);
  return !unsaved_ && it != values_.end() && it->second == value;
}

void JsonPreferences::SetInt(std::string_view key, int value) {
  if (Unchanged(key, value)) return;
  values_[std::string(key)] = value;
  SaveOrReport();
}

void JsonPreferences::SetString(std::string_view key, std::string_view value) {
  if (Unchanged(key, std::string(value))) return;
  values_[std::string(key)] = std::string(value);
  SaveOrReport();
}

bool JsonPreferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void JsonPreferences::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    SaveOrReport();
  }
}

Status JsonPreferences::Save() {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values_) {
    if (auto* i = std::get_if<int>(&v))
      doc[k] = *i;
    else
      doc[k] = std::get<std::string>(v);
  }
  // Replace invalid UTF-8 rather than fail: a strange name must never lose the settings.
  return folder_.WriteAll(fileName_, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void JsonPreferences::SaveOrReport() {
  Status s = Save();
  unsaved_ = !s;
  if (!s) Log::Error(s.ErrorMessage());
}

}  // namespace tp
