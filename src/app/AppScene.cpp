/*
 * Chooses what a run starts with: the Scenes/Main prefab when the asset root has it, otherwise the
 * demo. PreloadStartScene sets the root itself because it runs before Prepare. A main scene that
 * fails to load is an error, not a reason for the demo.
 */
#include "app/App.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"

namespace tp {

void App::PreloadStartScene(Engine& engine, const std::string& root) {
  if (root.empty()) return;  // Prepare says so
  AssetDatabase& db = engine.Assets();
  db.SetRoot(root);
  InstallRenderAssetLoaders(db);
  if (db.Resolve("Scenes/Main", {".json"})) db.Preload("Scenes/Main");
}

Status App::LoadStartScene(Engine& engine, bool demo) {
  if (!demo && engine.Assets().Resolve("Scenes/Main", {".json"})) {
    auto made = Prefabs::Instantiate("Scenes/Main");
    if (!made) return Error{made.ErrorMessage()};
    return {};
  }
  BuildDemoScene(engine);
  return {};
}

}  // namespace tp
