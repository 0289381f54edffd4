#include "session/SessionRender.h"

#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"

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

float ImageAlpha(SceneObject* object) {
  Image* i = object ? object->GetComponent<Image>() : nullptr;
  return i ? i->color.a : 1.0f;
}

void SetImageAlpha(SceneObject* object, float alpha) {
  if (Image* i = object ? object->GetComponent<Image>() : nullptr) i->SetAlpha(alpha);
}

}  // namespace tp::session_render
