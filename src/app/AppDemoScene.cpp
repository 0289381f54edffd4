#include "app/App.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace tp {

void App::BuildDemoScene(Engine& engine) {
  SceneObject* cam = engine.CreateObject("Main Camera");
  cam->GetTransform().SetPosition({-15, 0.5f, 0});
  cam->GetTransform().SetEulerAngles({0, 90, 0});
  auto* c = cam->AddComponent<Camera>();
  c->isMain = true;
}

}  // namespace tp
