#include "session/SessionRender.h"

#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"

namespace tp::session_render {

SceneObject* LineObject(const Handle<LineRenderer>& line) {
  LineRenderer* l = line.Get();
  return l ? &l->GetSceneObject() : nullptr;
}

int PositionCount(const Handle<LineRenderer>& line) {
  LineRenderer* l = line.Get();
  return l ? l->PositionCount() : 0;
}

void SetPositionCount(const Handle<LineRenderer>& line, int count) {
  if (LineRenderer* l = line.Get()) l->SetPositionCount(count);
}

void SetPosition(const Handle<LineRenderer>& line, int index, const Vec3& point) {
  if (LineRenderer* l = line.Get()) l->SetPosition(index, point);
}

Vec3 GetPosition(const Handle<LineRenderer>& line, int index) {
  LineRenderer* l = line.Get();
  return l ? l->GetPosition(index) : Vec3(0, 0, 0);
}

// The animator and image components are not in the engine yet; these stay inert until then.
void SetAnimationIndex(SceneObject*, int) {}
int GetAnimationIndex(SceneObject*) { return -1; }
float ImageAlpha(SceneObject*) { return 1; }
void SetImageAlpha(SceneObject*, float) {}

}  // namespace tp::session_render
