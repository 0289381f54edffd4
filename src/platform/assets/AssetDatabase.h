#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace tp {

// Base of loaded assets (textures, clips, controllers, ...).
struct Asset {
  virtual ~Asset() = default;
  std::string path;  // as asked for, without extension
};

// Built-in assets by path without extension: "LevelPrefab/Level_3" reads
// "<root>/LevelPrefab/Level_3.json". Loaded once and cached.
class AssetDatabase {
 public:
  AssetDatabase();
  void SetRoot(std::string root) { root_ = std::move(root); }
  const std::string& Root() const { return root_; }

  // The file for `path` with one of `extensions` (".json", ".xml", ...), if present.
  std::optional<std::string> Resolve(std::string_view path, const std::vector<std::string>& extensions) const;
  // A text asset: ".xml", ".json", ".txt" in that order.
  std::optional<std::string> LoadText(std::string_view path) const;
  // A parsed prefab file; an error names the file and what is wrong with it.
  Result<std::shared_ptr<const nlohmann::json>> LoadPrefabJson(std::string_view path);

  template <class T>
  using Loader = std::function<Result<std::shared_ptr<T>>(AssetDatabase&, const std::string& path)>;

  template <class T>
  void RegisterLoader(Loader<T> loader) {
    loaders_[std::type_index(typeid(T))] = [loader](AssetDatabase& db,
                                                    const std::string& p) -> Result<std::shared_ptr<Asset>> {
      auto r = loader(db, p);
      if (!r) return Error{r.ErrorMessage()};
      return std::shared_ptr<Asset>(r.Value());
    };
  }
  // Registers an asset made in code under a path (tests, procedural content).
  void Put(std::type_index type, const std::string& path, std::shared_ptr<Asset> asset);

  template <class T>
  Result<std::shared_ptr<T>> Get(const std::string& path) {
    auto r = GetErased(std::type_index(typeid(T)), path);
    if (!r) return Error{r.ErrorMessage()};
    return std::static_pointer_cast<T>(r.Value());
  }
  bool HasLoader(std::type_index type) const { return loaders_.count(type) != 0; }

  // Where an asset file would live, for messages.
  std::string FileFor(std::string_view path, std::string_view extension) const;

 private:
  Result<std::shared_ptr<Asset>> GetErased(std::type_index type, const std::string& path);

  std::string root_;
  std::map<std::type_index, std::function<Result<std::shared_ptr<Asset>>(AssetDatabase&, const std::string&)>> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> prefabs_;
};

}  // namespace tp
