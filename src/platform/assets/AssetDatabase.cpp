#include "platform/assets/AssetDatabase.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tp {

namespace {
bool WordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '+';
}

// Reads and parses one prefab file; the message names the file and what is wrong.
Result<nlohmann::json> ReadPrefabFile(const std::string& file) {
  // Read whole, then parse: the parser reads a stream one character at a time.
  std::optional<std::string> whole = AssetDatabase::ReadFileBytes(file);
  if (!whole) return Error{file + ": cannot be read; check its permissions"};
  auto doc = AssetDatabase::ParseJsonText(std::move(*whole));
  if (doc.is_discarded() || !doc.is_object())
    return Error{file + ": not a valid JSON object; fix the syntax (a prefab is one object)"};
  return doc;
}
}  // namespace

// The text without the spaces, line breaks and comments between tokens, in place. Most of a
// scene file is indentation, and the parser's lexer spends far more on each character of it
// than this loop does. Two tokens that only a gap kept apart ("1 2", "true false") keep
// one space, so a broken file stays broken; strings and whatever this does not understand
// (a lone "/", an unclosed comment or string) are kept for the parser to judge.
void AssetDatabase::CompactJson(std::string& text) {
  const size_t n = text.size();
  size_t out = 0;
  bool gap = false;
  auto emit = [&](char c) {
    if (gap && out > 0 && WordChar(text[out - 1]) && WordChar(c)) text[out++] = ' ';
    gap = false;
    text[out++] = c;
  };
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      gap = true;
      ++i;
    } else if (c == '"') {
      size_t end = i + 1;
      while (end < n && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      if (end >= n) end = n - 1;  // unclosed: copied to the end, the parser reports it
      emit('"');
      for (size_t k = i + 1; k <= end; ++k) text[out++] = text[k];
      i = end + 1;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      size_t end = text.find('\n', i);
      i = end == std::string::npos ? n : end;
      gap = true;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      if (end == std::string::npos) {  // unclosed: left as it is
        emit(c);
        ++i;
        continue;
      }
      i = end + 2;
      gap = true;
    } else {
      emit(c);
      ++i;
    }
  }
  text.resize(out);
}

AssetDatabase::AssetDatabase() = default;

nlohmann::json AssetDatabase::ParseJsonText(std::string text) {
  CompactJson(text);
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
}

std::optional<std::string> (*AssetDatabase::readUnchangingFile)(const std::string& file) = nullptr;

std::optional<std::string> AssetDatabase::ReadFileBytes(const std::string& file) {
  if (readUnchangingFile)
    if (auto bytes = readUnchangingFile(file)) return bytes;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  // The size is a hint: the file is read to its end whatever it says.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  bool failed = false;
  for (;;) {
    if (got == bytes.size()) bytes.resize(got + 65536);
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (failed) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

AssetDatabase::~AssetDatabase() {
  if (preloadWorker_.joinable()) preloadWorker_.join();
}

void AssetDatabase::SetRoot(std::string root) {
  if (root == root_) return;
  FinishPreload();
  root_ = std::move(root);
  listed_ = false;
  listing_.clear();
}

void AssetDatabase::ListUnchangingRoot() {
  FinishPreload();
  listing_.clear();
  // Folder by folder; entries whose kind the listing does not say are asked about.
  std::vector<std::string> folders{""};
  while (!folders.empty()) {
    const std::string rel = std::move(folders.back());
    folders.pop_back();
    const std::string dir = rel.empty() ? root_ : root_ + "/" + rel;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), &::closedir);
    if (!d) continue;
    while (const dirent* e = ::readdir(d.get())) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = rel.empty() ? name : rel + "/" + name;
      unsigned char type = e->d_type;
      if (type == DT_UNKNOWN || type == DT_LNK) {
        std::error_code ec;
        const auto status = std::filesystem::status(dir + "/" + name, ec);
        type = std::filesystem::is_directory(status)      ? DT_DIR
               : std::filesystem::is_regular_file(status) ? DT_REG
                                                          : DT_UNKNOWN;
      }
      if (type == DT_DIR) folders.push_back(child);
      if (type == DT_REG) listing_.insert(child);
    }
  }
  listed_ = true;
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

std::optional<std::string> AssetDatabase::Resolve(std::string_view path,
                                                  const std::vector<std::string>& extensions) const {
  // Paths are plain relative names inside the asset folder.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return std::nullopt;
  // The list holds plain names; "a//b" and "./a" are asked about as before.
  if (listed_ && path.find("//") == std::string_view::npos && path.find("./") == std::string_view::npos) {
    std::string name(path);
    const size_t stem = name.size();
    for (auto& e : extensions) {
      name.resize(stem);
      name += e;
      if (listing_.count(name)) return FileFor(path, e);
    }
    return std::nullopt;
  }
  for (auto& e : extensions) {
    std::string f = FileFor(path, e);
    std::error_code ec;
    if (std::filesystem::is_regular_file(f, ec)) return f;
  }
  return std::nullopt;
}

std::optional<std::string> AssetDatabase::LoadText(std::string_view path) const {
  auto file = Resolve(path, {".xml", ".json", ".txt"});
  if (!file) return std::nullopt;
  return ReadFileBytes(*file);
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
