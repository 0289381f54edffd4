#pragma once
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

namespace tp {

class LineRenderer;
class SceneObject;
class Transform;

// The few renderer calls the session makes, kept in one place so the session logic does
// not depend on the renderer components' full headers.
namespace session_render {

// The scene object of the polyline renderer, or null when it is gone.
SceneObject* LineObject(const Handle<LineRenderer>& line);
int PositionCount(const Handle<LineRenderer>& line);
void SetPositionCount(const Handle<LineRenderer>& line, int count);
void SetPosition(const Handle<LineRenderer>& line, int index, const Vec3& point);
Vec3 GetPosition(const Handle<LineRenderer>& line, int index);

// Opacity of the image component on `object` (1 when there is none).
float ImageAlpha(SceneObject* object);
void SetImageAlpha(SceneObject* object, float alpha);

}  // namespace session_render
}  // namespace tp
