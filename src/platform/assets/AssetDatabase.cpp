#include "platform/assets/AssetDatabase.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tp {

AssetDatabase::AssetDatabase() = default;

std::string AssetDatabase::FileFor(std::string_view path, std::string_view extension) const {
  return root_ + "/" + std::string(path) + std::string(extension);
}

std::optional<std::string> AssetDatabase::Resolve(std::string_view path, const std::vector<std::string>& exts) const {
  // Paths are plain relative names inside the asset folder.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return std::nullopt;
  for (auto& e : exts) {
    std::string f = FileFor(path, e);
    std::error_code ec;
    if (std::filesystem::is_regular_file(f, ec)) return f;
  }
  return std::nullopt;
}

std::optional<std::string> AssetDatabase::LoadText(std::string_view path) const {
  auto file = Resolve(path, {".xml", ".json", ".txt"});
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in.good() && !in.eof()) return std::nullopt;
  return ss.str();
}

Result<std::shared_ptr<const nlohmann::json>> AssetDatabase::LoadPrefabJson(std::string_view path) {
  if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
  auto file = Resolve(path, {".json"});
  if (!file) return Error{FileFor(path, ".json") + ": no such prefab; check the path (it has no extension)"};
  // Read whole, then parse: the parser reads a stream one character at a time.
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) return Error{*file + ": cannot be read; check its permissions"};
  auto doc = nlohmann::json::parse(text.view(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded() || !doc.is_object())
    return Error{*file + ": not a valid JSON object; fix the syntax (a prefab is one object)"};
  auto shared = std::make_shared<const nlohmann::json>(std::move(doc));
  prefabs_.emplace(std::string(path), shared);
  return shared;
}

void AssetDatabase::Put(std::type_index type, const std::string& path, std::shared_ptr<Asset> asset) {
  asset->path = path;
  cache_[{type, path}] = std::move(asset);
}

Result<std::shared_ptr<Asset>> AssetDatabase::GetErased(std::type_index type, const std::string& path) {
  if (auto it = cache_.find({type, path}); it != cache_.end()) return it->second;
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) return Error{"asset \"" + path + "\": no loader for its kind"};
  auto r = loader->second(*this, path);
  if (!r) return r;
  r.Value()->path = path;
  cache_[{type, path}] = r.Value();
  return r;
}

}  // namespace tp
