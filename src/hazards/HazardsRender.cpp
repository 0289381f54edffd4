#include "hazards/HazardsRender.h"

#include "platform/core/SceneObject.h"

namespace tp::hazards_render {

void SetAnimationIndex(SceneObject*, int) {}
int GetAnimationIndex(const SceneObject*) { return -1; }
float SliderValue(const Handle<Slider>&) { return 0; }
void SetSliderValue(const Handle<Slider>&, float) {}
SceneObject* SliderObject(const Handle<Slider>&) { return nullptr; }
void SetImageSprite(const Handle<Image>&, const std::shared_ptr<Sprite>&) {}
bool SetDressTexture(SceneObject*, const std::string&) { return false; }

}  // namespace tp::hazards_render
