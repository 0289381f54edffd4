#include "app/App.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"

namespace tp {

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
