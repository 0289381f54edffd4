#pragma once
#include <memory>
#include <string>

#include "hazards/AnimationStates.h"
#include "platform/core/Object.h"

namespace tp {

class SceneObject;
class Slider;
class Image;
struct Sprite;
struct Texture;

// The few renderer and widget calls of the creatures, the level session and the result
// screens' characters, in one place: the creatures' library holds it so all of them reach it.
namespace hazards_render {

// The integer parameter "AnimationIndex" of the animation controller on `object`: the one
// place the game sets it, for the swimmer and for the creatures.
void SetAnimationIndex(SceneObject* object, SwimmerAnimation state);
void SetAnimationIndex(SceneObject* object, CreatureAnimation state);
int GetAnimationIndex(const SceneObject* object);  // -1 without a controller

float SliderValue(const Handle<Slider>& slider);
void SetSliderValue(const Handle<Slider>& slider, float value);
SceneObject* SliderObject(const Handle<Slider>& slider);  // null when the slider is gone

void SetImageSprite(const Handle<Image>& image, const std::shared_ptr<Sprite>& sprite);

// Main texture of the material of the skinned mesh renderer on `character`'s child
// "Stick_Man"; false when there is no such renderer or texture.
bool SetDressTexture(SceneObject* character, const std::string& texturePath);
bool SetDressTexture(SceneObject* character, const std::shared_ptr<Texture>& texture);

}  // namespace hazards_render
}  // namespace tp
