// The UI canvases, in screen space over every camera. Each element is drawn through its
// object's world matrix (canvas units to screen pixels), so anchoring, scaling and rotation
// follow the layout at every window size.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tp {

namespace {
Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Alignment as fractions: (0, 1) upper left ... (1, 0) lower right.
Vec2 AlignmentFraction(Text::Alignment a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

// How a widget's own graphic shows its state.
Vec4 StateTint(const Selectable& s) {
  if (!s.IsInteractable()) return {0.62f, 0.62f, 0.62f, 0.55f};
  if (s.IsPressed()) return {0.72f, 0.72f, 0.72f, 1.0f};
  return {1, 1, 1, 1};
}
}  // namespace

void GlRenderer::DrawUi(Engine& engine, int width, int height) {
  std::vector<Canvas*> canvases;
  for (auto& child : engine.Root().Children()) child->GetComponentsInChildren(canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  static const auto start = std::chrono::steady_clock::now();
  realTime_ = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
  textEnds_.clear();
  drawnTexts_.clear();
  UseFlatSprites(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f));
  for (Canvas* c : canvases) {
    if (!c->IsActiveAndEnabled()) continue;
    c->Layout();
    DrawUiObject(c->GetSceneObject(), {1, 1, 1, 1});
  }
}

void GlRenderer::DrawUiObject(SceneObject& o, Vec4 tint) {
  if (!o.ActiveInHierarchy()) return;
  Vec4 own = tint;
  auto* selectable = o.GetComponent<Selectable>();
  if (selectable && selectable->Enabled()) own *= StateTint(*selectable);
  // A widget that cannot be used greys out with everything on it.
  Vec4 childTint = selectable && !selectable->IsInteractable() ? own : tint;
  if (auto* rect = o.GetComponent<RectTransform>()) {
    Mat4 m = o.GetTransform().LocalToWorld();
    Vec2 size = rect->Size();
    for (auto& comp : o.Components()) {
      if (!comp->Enabled()) continue;
      if (auto* image = dynamic_cast<Image*>(comp.get())) {
        DrawUiImage(*image, m, size, rect->pivot, own);
        ++stats_.images;
      } else if (auto* text = dynamic_cast<Text*>(comp.get())) {
        DrawUiText(*text, m, size, rect->pivot, own);
      }
    }
    if (dynamic_cast<Button*>(selectable) || dynamic_cast<Slider*>(selectable) || dynamic_cast<InputField*>(selectable))
      ++stats_.widgets;
  }
  for (auto& child : o.Children()) DrawUiObject(*child, childTint);
  if (drawing_ && !overInterface_.empty()) DrawOverInterface(*drawing_, &o, drawWidth_, drawHeight_);

  // The caret goes over the field's text, blinking twice a second while it has focus.
  auto* field = dynamic_cast<InputField*>(selectable);
  if (field && field->IsFocused() && std::fmod(realTime_, 1.0f) < 0.6f) {
    Text* label = field->textComponent.Get();
    auto it = label ? textEnds_.find(label) : textEnds_.end();
    Vec2 at;
    float h;
    if (it != textEnds_.end()) {
      at = it->second.first;
      h = it->second.second;
    } else if (label && label->GetRectTransform()) {
      // Nothing typed yet: the caret waits at the start of the label's line.
      RectTransform* r = label->GetRectTransform();
      ScreenRect sr = r->ComputeScreenRect();
      h = std::min(sr.Size().y * 0.8f, static_cast<float>(label->fontSize) * 1.2f *
                                           glm::length(Vec3(label->GetTransform().LocalToWorld()[1])));
      Vec2 f = AlignmentFraction(label->alignment);
      at = {f.x == 0 ? sr.min.x + 2 : sr.min.x + sr.Size().x * f.x, sr.min.y + sr.Size().y * 0.5f};
    } else {
      return;
    }
    Color c = label->color;
    white_.Bind(0);
    float w = std::max(2.0f, h * 0.07f);
    batch_.AddQuad({{at.x, at.y - h * 0.5f, 0},
                    {at.x + w, at.y - h * 0.5f, 0},
                    {at.x + w, at.y + h * 0.5f, 0},
                    {at.x, at.y + h * 0.5f, 0}},
                   {c.r, c.g, c.b, 1});
    batch_.Flush();
  }
}

void GlRenderer::DrawUiQuad(const Mat4& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Vec4 color) {
  auto P = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
  batch_.AddQuad({P(lo.x, lo.y), P(hi.x, lo.y), P(hi.x, hi.y), P(lo.x, hi.y)},
                 {{uvLo.x, uvLo.y}, {uvHi.x, uvLo.y}, {uvHi.x, uvHi.y}, {uvLo.x, uvHi.y}}, color);
}

void GlRenderer::DrawUiImage(const Image& image, const Mat4& m, Vec2 size, Vec2 pivot, Vec4 tint) {
  Vec4 color = ToVec4(image.color) * tint;
  if (color.a <= 0.001f) return;
  Vec2 lo = -pivot * size;
  Vec4 f = image.FilledFraction();  // x0, y0, x1, y1 of the rectangle
  const GlTexture* tex = nullptr;
  Vec4 uv{0, 0, 1, 1};  // u, v (from the top), width, height
  if (image.sprite) {
    tex = TextureFor(image.sprite->texture);
    uv = image.sprite->UvRect();
  }
  (tex ? tex : &white_)->Bind(0);
  // The uploaded textures have v = 0 at the image's bottom row.
  auto U = [&](float fx) { return uv.x + uv.z * fx; };
  auto V = [&](float fy) { return 1.0f - (uv.y + uv.w * (1.0f - fy)); };
  DrawUiQuad(m, lo + Vec2{f.x, f.y} * size, lo + Vec2{f.z, f.w} * size, {U(f.x), V(f.y)}, {U(f.z), V(f.w)}, color);
  batch_.Flush();
}

void GlRenderer::DrawUiText(const Text& text, const Mat4& m, Vec2 size, Vec2 pivot, Vec4 tint) {
  if (text.text.empty()) return;
  Vec4 color = ToVec4(text.color) * tint;
  if (color.a <= 0.001f) return;
  // Canvas units to pixels along each axis of the element.
  float sx = glm::length(Vec3(m[0])), sy = glm::length(Vec3(m[1]));
  if (sx <= 1e-4f || sy <= 1e-4f) return;
  bool bold = text.font.find("Bold") != std::string::npos;
  int wrap = text.wrap ? std::max(1, static_cast<int>(size.x * sx)) : 0;
  int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * sy)));
  // Each line of several sits across the box as the text is aligned.
  const float lineAlign = AlignmentFraction(text.alignment).x;
  const GlTexture* tex = text_.Get(text.text, px, bold, wrap, lineAlign);
  if (text.bestFit) {
    // Shrink until it fits the rectangle, no smaller than minSize.
    int minPx = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.minSize) * sy)));
    while (tex && px > minPx && (tex->Width() > size.x * sx + 1 || tex->Height() > size.y * sy + 1)) {
      px = std::max(minPx, static_cast<int>(static_cast<float>(px) * 0.9f));
      tex = text_.Get(text.text, px, bold, wrap, lineAlign);
    }
  }
  if (!tex) return;
  ++stats_.texts;
  Vec2 box{static_cast<float>(tex->Width()) / sx, static_cast<float>(tex->Height()) / sy};
  Vec2 lo = -pivot * size, a = AlignmentFraction(text.alignment);
  Vec2 at = lo + (size - box) * a;  // the text box's bottom-left, in canvas units
  tex->Bind(0);
  if (auto* outline = text.GetComponent<Outline>(); outline && outline->Enabled()) {
    Vec4 oc = ToVec4(outline->effectColor) * Vec4(1, 1, 1, color.a);
    Vec2 d = outline->effectDistance;
    for (Vec2 s : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
      DrawUiQuad(m, at + s, at + s + box, {0, 0}, {1, 1}, oc);
  }
  DrawUiQuad(m, at, at + box, {0, 0}, {1, 1}, color);
  batch_.Flush();
  // The caret sits after the last line, which SDL_ttf left-aligns.
  Vec2 end = at + Vec2{box.x, box.y * 0.5f};
  textEnds_[&text] = {Vec2(m * Vec4(end, 0, 1)), box.y * sy};
  const Vec2 c0(m * Vec4(at, 0, 1)), c1(m * Vec4(at + box, 0, 1));
  drawnTexts_[&text] = {glm::min(c0, c1), glm::max(c0, c1), px};
}

}  // namespace tp
