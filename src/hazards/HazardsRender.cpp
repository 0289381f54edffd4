/*
 * Passes values between game code and the animators, sliders, images and character meshes, and
 * tolerates absent ones: a write to a missing target is dropped and a read gives a fallback. Both
 * animation overloads turn their enum into an int and meet in one helper, so swimmer and creatures
 * share a single parameter name. The dress functions report failure as false, and the path version
 * loads the texture, then hands it to the other.
 */
#include "hazards/HazardsRender.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace tp::hazards_render {

namespace {
void SetIndex(SceneObject* object, int value) {
  if (!object) return;
  if (auto* animator = object->GetComponent<Animator>()) animator->SetInteger("AnimationIndex", value);
}
}  // namespace

void SetAnimationIndex(SceneObject* object, SwimmerAnimation state) { SetIndex(object, static_cast<int>(state)); }

void SetAnimationIndex(SceneObject* object, CreatureAnimation state) { SetIndex(object, static_cast<int>(state)); }

int GetAnimationIndex(const SceneObject* object) {
  const auto* animator = object ? object->GetComponent<Animator>() : nullptr;
  return animator ? animator->GetInteger("AnimationIndex") : -1;
}

// A missing slider reads as 0, the same as an empty bar, so callers cannot tell the two apart.
float SliderValue(const Handle<Slider>& slider) {
  const Slider* s = slider.Get();
  return s ? s->GetValue() : 0.0f;
}

void SetSliderValue(const Handle<Slider>& slider, float value) {
  if (Slider* s = slider.Get()) s->SetValue(value);
}

SceneObject* SliderObject(const Handle<Slider>& slider) {
  Slider* s = slider.Get();
  return s ? &s->GetSceneObject() : nullptr;
}

void SetImageSprite(const Handle<Image>& image, const std::shared_ptr<Sprite>& sprite) {
  if (Image* i = image.Get()) i->sprite = sprite;
}

bool SetDressTexture(SceneObject* character, const std::shared_ptr<Texture>& texture) {
  SceneObject* mesh = character ? character->Find("Stick_Man") : nullptr;
  // Each lookup step passes null on, so one test below covers a missing character, child, renderer
  // or texture.
  auto* renderer = mesh ? mesh->GetComponent<SkinnedMeshRenderer>() : nullptr;
  if (!renderer || !texture) return false;
  renderer->SetMainTexture(texture);
  return true;
}

bool SetDressTexture(SceneObject* character, const std::string& texturePath) {
  AssetDatabase& db = Engine::Current().Assets();
  InstallRenderAssetLoaders(db);
  auto texture = db.Get<Texture>(texturePath);
  if (!texture) {
    Log::Warning("dress texture: " + texture.ErrorMessage());
    return false;
  }
  return SetDressTexture(character, texture.Value());
}

}  // namespace tp::hazards_render
