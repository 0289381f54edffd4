/*
 * Loads the render assets from files and decodes image bytes into RGBA pixels.
 * InstallRenderAssetLoaders registers one load function per asset kind with the asset database,
 * which calls it with a path that has no extension. Sprites and materials load their textures
 * through the same database. A texture is decoded at once or, with decodeWhenUsed, keeps its
 * encoded bytes and joins a process-wide waiting list, from which DecodeOneWaiting takes one
 * picture per call. Load failures travel back as error values whose text begins with the file
 * name.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace tp {
namespace {

// Shared first step of the JSON loaders. A missing file, an unreadable one, broken syntax and a
// top level that is not an object each give their own message, so callers can look up keys without
// checking the type again.
Result<nlohmann::json> ReadJson(AssetDatabase& db, const std::string& path, const char* kind) {
  auto file = db.Resolve(path, {".json"});
  if (!file) return Error{db.FileFor(path, ".json") + ": no such " + kind + "; check the path (it has no extension)"};
  auto text = AssetDatabase::ReadFileBytes(*file);
  if (!text) return Error{*file + ": cannot be read"};
  auto j = AssetDatabase::ParseJsonText(std::move(*text));
  if (j.is_discarded() || !j.is_object()) return Error{*file + ": not a valid JSON object; fix the syntax"};
  return j;
}

// "Characters/Hero/Main" gives "Characters/Hero"; a path without a slash gives an empty string.
std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

Result<std::shared_ptr<Texture>> LoadTexture(AssetDatabase& db, const std::string& path) {
  auto file = db.Resolve(path, {".png", ".jpg", ".tga"});
  if (!file) return Error{db.FileFor(path, ".png") + ": no such texture; check the path (it has no extension)"};
  auto bytes = AssetDatabase::ReadFileBytes(*file);
  if (!bytes) return Error{*file + ": cannot be read"};
  return Texture::Decode(*bytes, *file);
}

Result<std::shared_ptr<Sprite>> LoadSprite(AssetDatabase& db, const std::string& path) {
  auto sprite = std::make_shared<Sprite>();
  // With no JSON file the path itself names the texture, and rect stays all zero, which PixelRect
  // reads as the whole picture.
  if (!db.Resolve(path, {".json"})) {
    auto t = db.Get<Texture>(path);
    if (!t) return Error{t.ErrorMessage()};
    sprite->texture = t.Value();
    return sprite;
  }
  auto j = ReadJson(db, path, "sprite");
  if (!j) return Error{j.ErrorMessage()};
  std::string file = db.FileFor(path, ".json");
  auto tex = j.Value().find("texture");
  if (tex == j.Value().end() || !tex->is_string()) return Error{file + ": texture: expected a texture path"};
  auto t = db.Get<Texture>(tex->get<std::string>());
  if (!t) return Error{file + ": texture: " + t.ErrorMessage()};
  sprite->texture = t.Value();
  if (auto r = j.Value().find("rect"); r != j.Value().end()) {
    if (!r->is_array() || r->size() != 4) return Error{file + ": rect: expected [x, y, w, h] in pixels"};
    for (size_t i = 0; i < 4; ++i) {
      if (!(*r)[i].is_number()) return Error{file + ": rect: expected [x, y, w, h] in pixels"};
      sprite->rect[static_cast<int>(i)] = (*r)[i].get<float>();
    }
    // Edges may touch the border: in a texture 100 wide, x 60 with w 40 passes and w 41 fails. A
    // zero w or h passes too and means the whole texture. Only the size is needed, so this works
    // before the pixels are decoded.
    Vec4 p = sprite->rect;
    if (p.x < 0 || p.y < 0 || p.z < 0 || p.w < 0 || p.x + p.z > static_cast<float>(sprite->texture->width) ||
        p.y + p.w > static_cast<float>(sprite->texture->height))
      return Error{file + ": rect lies outside the texture"};
  }
  return sprite;
}

Result<std::shared_ptr<Material>> LoadMaterial(AssetDatabase& db, const std::string& path) {
  auto j = ReadJson(db, path, "material");
  if (!j) return Error{j.ErrorMessage()};
  LoadContext ctx(db, db.FileFor(path, ".json"));
  auto m = std::make_shared<Material>();
  // Keys that are absent keep the Material defaults. An unknown key fails the whole load, so a
  // misspelt name is reported instead of being ignored.
  for (auto it = j.Value().begin(); it != j.Value().end(); ++it) {
    ctx.SetWhere("", it.key());
    Status s;
    if (it.key() == "color")
      s = FieldCodec<Color>::Load(m->color, it.value(), ctx);
    else if (it.key() == "mainTexture")
      s = FieldCodec<std::shared_ptr<Texture>>::Load(m->mainTexture, it.value(), ctx);
    else
      s = ctx.Fail("unknown key; use color or mainTexture");
    if (!s) return Error{s.ErrorMessage()};
  }
  return m;
}

Result<std::shared_ptr<AnimationClip>> LoadClip(AssetDatabase& db, const std::string& path) {
  auto j = ReadJson(db, path, "animation clip");
  if (!j) return Error{j.ErrorMessage()};
  return AnimationClip::FromJson(j.Value(), db.FileFor(path, ".json"));
}

Result<std::shared_ptr<AnimatorController>> LoadController(AssetDatabase& db, const std::string& path) {
  auto j = ReadJson(db, path, "animator controller");
  if (!j) return Error{j.ErrorMessage()};
  return AnimatorController::FromJson(db, j.Value(), FolderOf(path), db.FileFor(path, ".json"));
}

template <class T>
void InstallOne(AssetDatabase& db, Result<std::shared_ptr<T>> (*load)(AssetDatabase&, const std::string&)) {
  // Keeps a loader that is already there. Installation is repeated for each render asset field
  // that loads, so it has to be harmless the second time.
  if (!db.HasLoader(std::type_index(typeid(T)))) db.RegisterLoader<T>(load);
}

}  // namespace

namespace {
// Weak pointers, so that waiting for a decode does not keep an unused texture in memory.
std::vector<std::weak_ptr<Texture>>& Waiting() {
  static std::vector<std::weak_ptr<Texture>> waiting;  // in load order
  return waiting;
}
// Index of the first entry not yet visited. It must go back to 0 whenever the list is cleared, or
// textures added later would be skipped.
size_t waitingNext = 0;
}  // namespace

bool Texture::DecodeOneWaiting() {
  auto& w = Waiting();
  // Entries whose texture is gone or was already decoded on demand cost no turn. With three
  // waiting and the second released, the first call decodes the first, the next call decodes the
  // third, and the one after that clears the list and returns false.
  while (waitingNext < w.size()) {
    std::shared_ptr<Texture> t = w[waitingNext++].lock();
    if (t && !t->encoded_.empty()) {
      // The result is not needed: a broken picture also counts as this call's work, and true tells
      // the caller to come back for the next.
      t->DecodePixels();
      return true;
    }
  }
  w.clear();
  waitingNext = 0;
  return false;
}

Result<std::shared_ptr<Texture>> Texture::Decode(const std::string& bytes, const std::string& name) {
  int w = 0, h = 0, n = 0;
  // Only the header is read, yet width and height are valid at once, which the rect check in
  // LoadSprite relies on.
  if (decodeWhenUsed) {
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                               &n) ||
        w <= 0 || h <= 0)
      return Error{name + ": not a readable image (" + std::string(stbi_failure_reason()) + ")"};
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->encoded_ = bytes;
    t->name_ = name;
    Waiting().push_back(t);
    return t;
  }
  // The final 4 asks for RGBA output whatever the file holds; n only receives the file's own
  // channel count.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &w, &h, &n, 4);
  if (!data) return Error{name + ": not a readable image (" + std::string(stbi_failure_reason()) + ")"};
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  // The casts come before the multiplication so that the byte count is computed in size_t and not
  // in int.
  t->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return t;
}

bool Texture::DecodePixels() {
  if (encoded_.empty()) return true;
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded_.data()),
                                        static_cast<int>(encoded_.size()), &w, &h, &n, 4);
  std::string().swap(encoded_);  // tried once; a broken picture is reported once
  // The size must match what the header gave, because sprite rects may already have been checked
  // against it.
  if (!data || w != width || h != height) {
    Log::Error(name_ + ": not a readable image (" + std::string(data ? "size changed" : stbi_failure_reason()) +
               "); it is not drawn");
    if (data) stbi_image_free(data);
    return false;
  }
  pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  // Four bytes per pixel: a 2x2 texture has 16 bytes, filled in four steps of the loop below.
  t->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < t->pixels.size(); i += 4) {
    t->pixels[i] = r;
    t->pixels[i + 1] = g;
    t->pixels[i + 2] = b;
    t->pixels[i + 3] = a;
  }
  return t;
}

void InstallRenderAssetLoaders(AssetDatabase& db) {
  InstallOne<Texture>(db, &LoadTexture);
  db.AllowPreload<Texture>({".png", ".jpg", ".tga"});  // the loader reads its own file only
  InstallOne<Sprite>(db, &LoadSprite);
  InstallOne<Material>(db, &LoadMaterial);
  InstallOne<AnimationClip>(db, &LoadClip);
  InstallOne<AnimatorController>(db, &LoadController);
}

}  // namespace tp
