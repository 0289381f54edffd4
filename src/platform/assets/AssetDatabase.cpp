#include "platform/assets/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tp {

namespace {
// Reads and parses one prefab file; the message names the file and what is wrong.
Result<nlohmann::json> ReadPrefabFile(const std::string& file) {
  // Read whole, then parse: the parser reads a stream one character at a time.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) return Error{file + ": cannot be read; check its permissions"};
#ifdef __EMSCRIPTEN__
  const std::string whole = text.str();  // libc++ 14 has no view() yet
#else
  const std::string_view whole = text.view();
#endif
  auto doc = nlohmann::json::parse(whole, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded() || !doc.is_object())
    return Error{file + ": not a valid JSON object; fix the syntax (a prefab is one object)"};
  return doc;
}
}  // namespace

AssetDatabase::AssetDatabase() = default;

AssetDatabase::~AssetDatabase() {
  if (preloadWorker_.joinable()) preloadWorker_.join();
}

void AssetDatabase::SetRoot(std::string root) {
  if (root == root_) return;
  FinishPreload();
  root_ = std::move(root);
}

void AssetDatabase::Preload(std::string path) {
  FinishPreload();
  // The worker gets copies of what it uses, so nothing it reads changes under it.
  struct Kind {
    std::type_index type;
    std::vector<std::string> extensions;
    ErasedLoader loader;
  };
  std::vector<Kind> kinds;
  for (auto& [type, extensions] : preloadable_)
    if (auto l = loaders_.find(type); l != loaders_.end()) kinds.push_back({type, extensions, l->second});
  auto work = [this, path = std::move(path), kinds = std::move(kinds)] {
    Preloaded& out = preloaded_;
    std::vector<std::string> queue{path};
    std::vector<std::string> names;
    while (!queue.empty()) {
      std::string next = std::move(queue.back());
      queue.pop_back();
      if (out.prefabs.count(next) || prefabs_.count(next)) continue;
      auto file = Resolve(next, {".json"});
      if (!file) continue;
      auto doc = ReadPrefabFile(*file);
      if (!doc) continue;
      // Nested prefabs are objects' "prefab" entries; asset paths are strings with a folder.
      std::vector<const nlohmann::json*> stack{&doc.Value()};
      while (!stack.empty()) {
        const nlohmann::json* j = stack.back();
        stack.pop_back();
        if (j->is_object()) {
          if (auto p = j->find("prefab"); p != j->end() && p->is_string()) queue.push_back(p->get<std::string>());
          for (auto& [key, value] : j->items()) stack.push_back(&value);
        } else if (j->is_array()) {
          for (auto& value : *j) stack.push_back(&value);
        } else if (j->is_string()) {
          const std::string& s = j->get_ref<const std::string&>();
          if (s.find('/') != std::string::npos) names.push_back(s);
        }
      }
      out.prefabs.emplace(next, std::make_shared<const nlohmann::json>(std::move(doc.Value())));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names)
      for (const Kind& k : kinds) {
        if (out.assets.count({k.type, name}) || !Resolve(name, k.extensions)) continue;
        if (auto r = k.loader(*this, name)) out.assets.emplace(std::pair{k.type, name}, r.Value());
      }
  };
  try {
    preloadWorker_ = std::thread(std::move(work));
  } catch (const std::system_error&) {
    // No thread to spare: everything loads when it is asked for, as without a preload.
  }
}

void AssetDatabase::FinishPreload() {
  if (!preloadWorker_.joinable()) return;
  preloadWorker_.join();
  for (auto& [path, doc] : preloaded_.prefabs) prefabs_.emplace(path, std::move(doc));
  for (auto& [key, asset] : preloaded_.assets) {
    asset->path = key.second;
    cache_.emplace(key, std::move(asset));
  }
  preloaded_ = {};
}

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
  FinishPreload();
  if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
  auto file = Resolve(path, {".json"});
  if (!file) return Error{FileFor(path, ".json") + ": no such prefab; check the path (it has no extension)"};
  auto doc = ReadPrefabFile(*file);
  if (!doc) return Error{doc.ErrorMessage()};
  auto shared = std::make_shared<const nlohmann::json>(std::move(doc.Value()));
  prefabs_.emplace(std::string(path), shared);
  return shared;
}

void AssetDatabase::Put(std::type_index type, const std::string& path, std::shared_ptr<Asset> asset) {
  FinishPreload();  // what is put here wins over what the worker made
  asset->path = path;
  cache_[{type, path}] = std::move(asset);
}

Result<std::shared_ptr<Asset>> AssetDatabase::GetErased(std::type_index type, const std::string& path) {
  FinishPreload();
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
