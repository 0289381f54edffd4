#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "session/GamePlay.h"

namespace tp {

Routine GamePlay::MocejoyStickCube() {
  co_await NextFrame{};
  SceneObject* level = currentLevelObject.Get();
  SceneObject* marker = level ? level->Find("JoyStickCube") : nullptr;
  SceneObject* jumpPath = level ? level->Find("FirstJumpPath") : nullptr;
  if (!marker || !jumpPath || jumpPath->ChildCount() < 3) {
    Log::Error("GamePlay: the joystick level needs \"JoyStickCube\" and a \"FirstJumpPath\" with three points");
    co_return;
  }
  Handle<SceneObject> m = marker;
  Handle<SceneObject> p = jumpPath;
  for (int i = 0; p && i < p->ChildCount(); ++i) {
    if (!m) co_return;
    Vec3 start = m->GetTransform().Position();
    Vec3 end = p->GetChild(i)->GetTransform().Position();
    float t = 0;
    m->GetTransform().SetPosition(start);
    co_await NextFrame{};
    // Each hop covers half the way on purpose: the marker eases toward the jump points.
    for (t += 2 * Time::DeltaTime(); t < 0.5f; t += 2 * Time::DeltaTime()) {
      if (!m || !p) co_return;
      m->GetTransform().SetPosition(math::Lerp(start, end, t));
      co_await NextFrame{};
    }
  }
  // The level may have been replaced while hopping; then there is nothing left to land.
  if (!m || !p || p->ChildCount() < 3) co_return;
  m->GetTransform().SetPosition(p->GetChild(2)->GetTransform().Position());
  if (GamePlay* g = Instance()) g->OnTriggerExitOfPlayerFromSurface();
  Invoke("ActiveWall", 0.5f);
}

Routine GamePlay::StartWaterParticles() {
  co_await Seconds{1.0f};
  SceneObject* level = currentLevelObject.Get();
  SceneObject* splash = level ? level->Find("WaterSplash") : nullptr;
  if (!splash) co_return;
  Transform& t = splash->GetTransform();
  t.SetPosition(t.Position() - Vec3(0, 0.5f, 0));
  t.SetLocalScale(Vec3(1.2f, 1.2f, 1.2f));
  splash->SetActive(true);
}

void GamePlay::ActiveWall() {
  MarkJumpCompleted();
  SceneObject* level = currentLevelObject.Get();
  if (SceneObject* walls = level ? level->Find("BoundryCubes") : nullptr) walls->SetActive(true);
}

}  // namespace tp
