// The demo shown until the game's main scene exists: one of every renderer and widget.
#include <cmath>

#include "app/App.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/FieldCodec.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SeaBackdrop.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tp {

namespace {

// With a parent, the position, angles and scale are relative to it, so the parent's own scale
// multiplies the child's; without one they are world values.
SceneObject* Mesh(Engine& e, const char* name, MeshShape shape, Vec3 pos, Vec3 scale, Color color,
                  Vec3 euler = {0, 0, 0}, SceneObject* parent = nullptr) {
  SceneObject* o = e.CreateObject(name, parent);
  o->GetTransform().SetLocalPosition(pos);
  o->GetTransform().SetLocalEulerAngles(euler);
  o->GetTransform().SetLocalScale(scale);
  auto* r = o->AddComponent<MeshRenderer>();
  r->shape = shape;
  r->SetColor(color);
  return o;
}

// A striped dress, so the texture visibly wraps the character.
std::shared_ptr<Texture> DressTexture() {
  // Solid gives the red cloth; the loop repaints every other band of 8 rows, so rows 0 to 7 are
  // cream, 8 to 15 stay red, and so on.
  auto t = Texture::Solid(64, 64, 235, 70, 60);
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x)
      if ((y / 8) % 2 == 0) {
        // Four bytes per pixel, row by row: x 3, y 2 starts at byte (2 * 64 + 3) * 4 = 524. The
        // fourth byte, alpha, is left as Solid set it.
        uint8_t* p = &t->pixels[(static_cast<size_t>(y) * t->width + x) * 4];
        p[0] = 250, p[1] = 245, p[2] = 235;
      }
  return t;
}

// The loaders are installed before the lookup because a demo run started with --demo skips
// PreloadStartScene, which would otherwise have done it.
std::shared_ptr<Sprite> LoadSprite(Engine& e, const std::string& path) {
  InstallRenderAssetLoaders(e.Assets());
  auto r = e.Assets().Get<Sprite>(path);
  return r ? r.Value() : nullptr;  // a missing picture leaves a plain coloured rectangle
}

// Both anchors sit on one point, so sizeDelta is the element's full size and the position runs
// from that anchor to the pivot.
SceneObject* UiElement(Engine& e, const char* name, SceneObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                       Vec2 size) {
  SceneObject* o = e.CreateObject(name, parent);
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = pivot;
  r->sizeDelta = size;
  r->SetAnchoredPosition(position);
  return o;
}

// The anchors span the parent, so sizeDelta is a difference from the parent's size: zero fills it,
// and callers set a negative value afterwards to leave a margin.
SceneObject* Stretch(Engine& e, const char* name, SceneObject* parent) {
  SceneObject* o = e.CreateObject(name, parent);
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->sizeDelta = {0, 0};
  return o;
}

Text* Label(SceneObject* o, const std::string& s, int size, Color color, bool bold, Text::Alignment a) {
  auto* t = o->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = color;
  t->font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
  t->alignment = a;
  return t;
}

// The objects lie roughly 13 to 17 units in front of the camera, which stands at x = -18. As
// screen right is -z, the shark at z = 2.2 appears on the left and the chest at z = -1.9 on the
// right.
void BuildWorld(Engine& e) {
  SceneObject* cam = e.CreateObject("Main Camera");
  cam->GetTransform().SetPosition({-18, -1.5f, 0});
  cam->GetTransform().SetEulerAngles({0, 90, 0});  // looking along +x: screen right is -z
  auto* c = cam->AddComponent<Camera>();
  c->isMain = true;
  c->fieldOfView = 60;
  cam->AddComponent<SeaBackdrop>();  // as it comes: a level sea at height 0

  Mesh(e, "Seabed", MeshShape::Plane, {20, -8.5f, 0}, {8, 1, 10}, {0.66f, 0.58f, 0.42f, 1});
  // The rocks are centred close to the seabed's height, -8.3 and -8.4 against -8.5, so their lower
  // parts are sunk in it.
  Mesh(e, "Rock", MeshShape::Sphere, {-1, -8.3f, 2.6f}, {2.4f, 1.6f, 2.0f}, {0.45f, 0.42f, 0.40f, 1});
  Mesh(e, "Rock", MeshShape::Sphere, {-2, -8.4f, -3.2f}, {1.6f, 1.1f, 1.6f}, {0.50f, 0.46f, 0.42f, 1});
  // Each stalk is taller than the one before and they fan out: height scales 1.4, 1.8 and 2.2,
  // tilts of -6, 0 and 6 degrees.
  for (int i = 0; i < 3; ++i)
    Mesh(e, "Kelp", MeshShape::Cylinder, {-3.0f + 0.6f * i, -6.9f + 0.3f * i, -3.6f + 0.5f * i},
         {0.12f, 1.4f + 0.4f * i, 0.12f}, {0.20f, 0.55f, 0.28f, 1}, {0, 0, 6.0f * (i - 1)});
  SceneObject* chest =
      Mesh(e, "Chest", MeshShape::Box, {-4, -7.85f, -1.9f}, {1.0f, 0.8f, 1.3f}, {0.55f, 0.32f, 0.14f, 1});
  // A child of the chest, so its numbers are multiplied by the chest's scale: 1.05 * 1.3 = 1.365
  // deep against 1.3, which lets the band stand out from the sides.
  Mesh(e, "ChestBand", MeshShape::Box, {0, 0.2f, 0}, {1.05f, 0.12f, 1.05f}, {0.98f, 0.78f, 0.22f, 1}, {}, chest);
  Mesh(e, "Star", MeshShape::Sphere, {-5, -3.2f, -1.6f}, {0.6f, 0.6f, 0.6f}, {1.0f, 0.85f, 0.2f, 1});
  SceneObject* shark = Mesh(e, "Shark", MeshShape::Capsule, {-3.5f, -5.2f, 2.2f}, {0.55f, 0.9f, 0.55f},
                            {0.52f, 0.58f, 0.64f, 1}, {90, 0, 0});
  // The -90 degree turn cancels the shark's own 90, so the cone points upright although the body
  // lies flat.
  Mesh(e, "Fin", MeshShape::Cone, {0, 0.1f, 0.45f}, {0.5f, 0.5f, 0.5f}, {0.45f, 0.50f, 0.56f, 1}, {-90, 0, 0}, shark);
  // A boat on the surface, and a see-through bubble sphere.
  Mesh(e, "Boat", MeshShape::Box, {-3, 0.05f, 2.8f}, {1.2f, 0.6f, 2.6f}, {0.95f, 0.95f, 0.92f, 1});
  // Slightly larger than the hull, 1.22 against 1.2 and 2.62 against 2.6, so the two surfaces do
  // not coincide and flicker.
  Mesh(e, "BoatStripe", MeshShape::Box, {-3, 0.22f, 2.8f}, {1.22f, 0.12f, 2.62f}, {0.85f, 0.20f, 0.18f, 1});
  Mesh(e, "Mast", MeshShape::Cylinder, {-3, 1.35f, 2.8f}, {0.08f, 1.0f, 0.08f}, {0.5f, 0.35f, 0.2f, 1});
  Mesh(e, "Sail", MeshShape::Quad, {-3, 1.6f, 2.35f}, {0.05f, 1.4f, 0.8f}, {1, 1, 1, 1}, {0, 90, 0});
  Mesh(e, "BubbleSphere", MeshShape::Sphere, {-4.5f, -5.0f, -2.8f}, {1.1f, 1.1f, 1.1f}, {0.75f, 0.92f, 1.0f, 0.35f});

  // The character: bones moved by an animator in the game, one material with its dress.
  SceneObject* ch = e.CreateObject("Character");
  ch->GetTransform().SetPosition({-5, 1.05f, 2.2f});
  ch->GetTransform().SetEulerAngles({0, -90, 0});  // facing the camera
  // The head and arms are objects of their own so that they can be turned separately; the two arms
  // mirror each other at -20 and 20 degrees.
  SceneObject* head = e.CreateObject("Head", ch);
  head->GetTransform().SetLocalPosition({0, 0.72f, 0});
  SceneObject* armL = e.CreateObject("ArmL", ch);
  armL->GetTransform().SetLocalPosition({-0.32f, 0.3f, 0});
  armL->GetTransform().SetLocalEulerAngles({0, 0, -20});
  SceneObject* armR = e.CreateObject("ArmR", ch);
  armR->GetTransform().SetLocalPosition({0.32f, 0.3f, 0});
  armR->GetTransform().SetLocalEulerAngles({0, 0, 20});
  auto* skin = ch->AddComponent<SkinnedMeshRenderer>();
  // Only the head and arms name a transform; the body and legs leave it empty. The arm capsules
  // are shifted down by 0.25, so an arm turns about its shoulder end and not about its middle.
  skin->parts = {
      {{}, MeshShape::Capsule, {0, 0.1f, 0}, {}, {0.42f, 0.35f, 0.3f}},
      {&head->GetTransform(), MeshShape::Sphere, {}, {}, {0.42f, 0.42f, 0.42f}},
      {&armL->GetTransform(), MeshShape::Capsule, {0, -0.25f, 0}, {}, {0.12f, 0.22f, 0.12f}},
      {&armR->GetTransform(), MeshShape::Capsule, {0, -0.25f, 0}, {}, {0.12f, 0.22f, 0.12f}},
      {{}, MeshShape::Capsule, {-0.11f, -0.55f, 0}, {}, {0.13f, 0.25f, 0.13f}},
      {{}, MeshShape::Capsule, {0.11f, -0.55f, 0}, {}, {0.13f, 0.25f, 0.13f}},
  };
  skin->SetMainTexture(DressTexture());

  SceneObject* bubbles = e.CreateObject("Bubbles");
  bubbles->GetTransform().SetPosition({-4.5f, -8.0f, 0.8f});
  auto* fx = bubbles->AddComponent<ParticleEffect>();
  // At 14 a second and a life of 4 s, about 56 bubbles are alive once the effect settles. The
  // burst of 12 at time 0 keeps the first frames from being empty.
  fx->rateOverTime = 14;
  fx->bursts = {{0, 12}};
  fx->startLifetime = 4;
  fx->startSpeed = 1.4f;
  fx->spreadAngle = 18;
  fx->startSize = 0.22f;
  fx->endSize = 0.4f;
  fx->startColor = {0.9f, 0.97f, 1.0f, 0.9f};
  // Same colour as the start but with zero alpha, so bubbles fade out while they grow.
  fx->endColor = {0.9f, 0.97f, 1.0f, 0.0f};
  fx->seed = 7;

  // The drawn swim path, from the boat down to the treasure.
  SceneObject* path = e.CreateObject("Path");
  auto* line = path->AddComponent<LineRenderer>();
  line->width = 0.14f;
  line->SetColor({1.0f, 0.95f, 0.55f, 0.95f});
  // Gives 21 points. The limit is a little over 1 because adding 0.05 repeatedly drifts, and
  // without the margin the last point could be lost. The line runs from y = 0.6, z = 2.0 to about
  // y = -7.4, z = -1.8, close to the chest.
  for (float t = 0; t <= 1.0001f; t += 0.05f)
    line->positions.push_back({-5, 0.6f - 8.0f * t + 1.4f * std::sin(t * 6.28f), 2.0f - 3.8f * t});
}

void BuildUi(Engine& e) {
  SceneObject* root = e.CreateObject("Canvas");
  root->AddComponent<Canvas>();

  // Anchor and pivot are both top centre, so -30 puts the upper edge 30 units below the canvas
  // top.
  SceneObject* title = UiElement(e, "Title", root, {0.5f, 1}, {0.5f, 1}, {0, -30}, {640, 140});
  Label(title, "Tidepath", 100, {1, 1, 1, 1}, true, Text::Alignment::MiddleCenter);
  auto* outline = title->AddComponent<Outline>();
  outline->effectColor = {0.02f, 0.16f, 0.32f, 0.95f};
  outline->effectDistance = {4, -4};

  // Covers 180 to 264 units below the top, while the bar beside it covers 196 to 244, so their
  // middles nearly agree: 222 and 220.
  SceneObject* star = UiElement(e, "StarIcon", root, {0, 1}, {0, 1}, {24, -180}, {84, 84});
  star->AddComponent<Image>()->sprite = LoadSprite(e, "Sprites/StarLit");

  // The breath bar: background, fill area, fill.
  SceneObject* bar = UiElement(e, "Slider_Health", root, {0.5f, 1}, {0.5f, 1}, {40, -196}, {440, 48});
  bar->AddComponent<Image>()->sprite = LoadSprite(e, "Sprites/BarBack");
  auto* slider = bar->AddComponent<Slider>();
  SceneObject* area = Stretch(e, "Fill Area", bar);
  // Makes the fill area 12 units smaller than the bar both ways, so the background shows as a rim.
  area->GetComponent<RectTransform>()->sizeDelta = {-12, -12};
  SceneObject* fill = Stretch(e, "Fill", area);
  auto* fillImage = fill->AddComponent<Image>();
  fillImage->sprite = LoadSprite(e, "Sprites/BarFillBreath");
  // The tint is set only without a picture; otherwise it would colour the sprite.
  if (!fillImage->sprite) fillImage->color = {0.3f, 0.8f, 1.0f, 1};
  // Assigned before SetValue, so the slider already has its fill when the value arrives.
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->SetValue(0.7f);

  SceneObject* field = UiElement(e, "NameField", root, {0.5f, 0}, {0.5f, 0}, {0, 250}, {460, 84});
  field->AddComponent<Image>()->sprite = LoadSprite(e, "Sprites/InputField");
  auto* input = field->AddComponent<InputField>();
  SceneObject* fieldText = Stretch(e, "Text", field);
  fieldText->GetComponent<RectTransform>()->sizeDelta = {-36, 0};
  input->textComponent = Label(fieldText, "", 38, {0.1f, 0.15f, 0.25f, 1}, false, Text::Alignment::MiddleLeft);
  SceneObject* hint = Stretch(e, "Placeholder", field);
  hint->GetComponent<RectTransform>()->sizeDelta = {-36, 0};
  input->placeholder = Label(hint, "Your name", 38, {0.4f, 0.45f, 0.5f, 0.8f}, false, Text::Alignment::MiddleLeft);
  // The limit and both text parts are in place before SetText; "Player" has 6 of the 12 characters
  // allowed.
  input->characterLimit = 12;
  input->SetText("Player");

  // Positions are measured to the button's centre. Play, 116 high at 130, reaches from 72 to 188
  // above the bottom and so stays below the name field at 250. The button is returned so that the
  // caller can change it further.
  auto button = [&](const char* name, const char* label, Vec2 anchor, Vec2 pos, Vec2 size, const char* sprite) {
    SceneObject* b = UiElement(e, name, root, anchor, {0.5f, 0.5f}, pos, size);
    b->AddComponent<Image>()->sprite = LoadSprite(e, sprite);
    auto* btn = b->AddComponent<Button>();
    SceneObject* t = Stretch(e, "Text", b);
    Label(t, label, 48, {1, 1, 1, 1}, true, Text::Alignment::MiddleCenter);
    auto* o = t->AddComponent<Outline>();
    o->effectDistance = {2, -2};
    return btn;
  };
  button("Button_Play", "Play", {0.5f, 0}, {0, 130}, {330, 116}, "Sprites/ButtonGreen");
  // A locked one shows the not-interactable look.
  button("Button_Store", "Store", {1, 0}, {-110, 130}, {170, 90}, "Sprites/ButtonOrange")->interactable = false;
}

}  // namespace

// Only adds objects to the engine: a second call would create the whole scene again beside the
// first.
void App::BuildDemoScene(Engine& engine) {
  BuildWorld(engine);
  BuildUi(engine);
}

}  // namespace tp
