#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_set>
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
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;
  void SetRoot(std::string root);
  const std::string& Root() const { return root_; }

  // For an asset folder that stays as it is while the program runs (the browser's packed
  // assets): lists its files once, and Resolve answers from that list instead of asking the
  // file system every time (in the browser each question costs a trip through JavaScript).
  // A new root goes back to asking.
  void ListUnchangingRoot();
  // The file for `path` with one of `extensions` (".json", ".xml", ...), if present.
  std::optional<std::string> Resolve(std::string_view path, const std::vector<std::string>& extensions) const;
  // A whole file's bytes in one read (a stream copies them a character at a time, which the
  // browser build feels at start); nothing when it cannot be opened or read.
  static std::optional<std::string> ReadFileBytes(const std::string& file);
  // When set, asked first by ReadFileBytes: a file's bytes without the file system (the
  // browser's packed files, each read otherwise costing several trips through JavaScript);
  // nothing sends the read on to the file system.
  static std::optional<std::string> (*readUnchangingFile)(const std::string& file);
  // An asset's JSON text (comments allowed) parsed, without first feeding the parser its
  // indentation; a discarded value when it is not valid JSON.
  static nlohmann::json ParseJsonText(std::string text);
  // JSON text without the spaces, line breaks and comments between its tokens, in place; what
  // ParseJsonText reads first. Compacting compacted text changes nothing.
  static void CompactJson(std::string& text);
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
  // Lets Preload run T's loader for strings that name a file with one of `extensions`.
  // Only for a loader that reads its own file and nothing else (no other asset, no shared
  // state): it runs on the preload worker.
  template <class T>
  void AllowPreload(std::vector<std::string> extensions) {
    preloadable_[std::type_index(typeid(T))] = std::move(extensions);
  }

  // Starts reading and parsing the prefab at `path`, the prefabs it nests and every asset
  // a string in them names, of a kind that allows it, on a worker thread, so that the work
  // overlaps whatever the caller does next (opening a window). Later loads take the results,
  // waiting for the worker if it has not finished. A file that fails here is simply loaded
  // again later, which reports what is wrong with it.
  void Preload(std::string path);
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
  using ErasedLoader = std::function<Result<std::shared_ptr<Asset>>(AssetDatabase&, const std::string&)>;
  Result<std::shared_ptr<Asset>> GetErased(std::type_index type, const std::string& path);
  // Waits for the preload worker and takes what it made.
  void FinishPreload();

  struct Preloaded {
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> prefabs;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets;
  };

  std::string root_;
  bool listed_ = false;
  std::unordered_set<std::string> listing_;  // files below root_, as "Sprites/Coin.png"
  std::map<std::type_index, ErasedLoader> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> prefabs_;
  std::map<std::type_index, std::vector<std::string>> preloadable_;
  // Written by the worker alone until it is joined.
  std::thread preloadWorker_;
  Preloaded preloaded_;
};

}  // namespace tp
