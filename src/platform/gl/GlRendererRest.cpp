// Resting frames: a menu nobody touches shows the same picture but for the waves along the
// waterline and whatever moves (the swimmer's idle, a bubble, a widget). The frame is kept in
// a picture of its own; each resting frame finds what changed since the last one and draws
// only that part again (the GPU's work and this thread's vertex work follow the area), then
// copies the picture to the screen.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace tp {

namespace {
// A running hash over raw bytes, used to tell whether something differs from the last frame. The
// order of the Add calls counts, and equality is bitwise: 0.0f and -0.0f hash differently, which
// costs a redraw but loses no change.
struct Hash {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    static_assert(!std::is_pointer_v<T>, "add a pointer's address with Address()");
    Bytes(&v, sizeof v);
  }
  void Address(const void* p) {
    const auto bits = reinterpret_cast<uintptr_t>(p);
    Bytes(&bits, sizeof bits);
  }
};
}  // namespace

// Grows this rectangle to the box around both. An empty one adds nothing and is replaced by the
// first real one, so a default rectangle can start a union: {0,0,10,10} with {20,5,30,8} gives
// {0,0,30,10}.
void GlRenderer::PixelRect::Add(const PixelRect& o) {
  if (o.Empty()) return;
  if (Empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

// Zeroing the names lets this run again without deleting anything twice, and clearing restValid_
// makes the next resting frame draw everything.
void GlRenderer::FreeRestTarget() {
  if (restFbo_) glDeleteFramebuffers(1, &restFbo_);
  if (restColor_) glDeleteTextures(1, &restColor_);
  if (restDepth_) glDeleteRenderbuffers(1, &restDepth_);
  restFbo_ = restColor_ = restDepth_ = 0;
  restWidth_ = restHeight_ = 0;
  restValid_ = false;
}

void GlRenderer::ScissorAll(int width, int height) {
  if (!clipping_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // The far edges are clamped from the near ones up, so the size can't go negative, which
  // glScissor rejects. At width 100, a clip from 90 to 120 leaves 10 pixels and one from 120 to
  // 150 leaves 0.
  const int x0 = std::clamp(clip_.x0, 0, width), y0 = std::clamp(clip_.y0, 0, height);
  const int x1 = std::clamp(clip_.x1, x0, width), y1 = std::clamp(clip_.y1, y0, height);
  glScissor(x0, y0, x1 - x0, y1 - y0);
}

// Projects the centre, scales the radius by the projection and w, and returns a padded pixel box
// cut to the view. With projection[0][0] = 1, radius 1, w = 10 and a view 800 wide, rx is 0.1 and
// the box reaches 0.1 * 1.25 * 0.5 * 800 + 2 = 52 pixels to each side. Whatever can't be bounded
// this way returns the whole view, which costs time but misses nothing.
GlRenderer::PixelRect GlRenderer::SphereRect(const CameraView& v, const Vec3& c, float radius) const {
  const PixelRect whole{v.x, v.y, v.x + v.width, v.y + v.height};
  const Vec4 clip = v.viewProjection * Vec4(c, 1);
  // Near the camera or behind it a sphere's outline is no longer a small ellipse.
  if (!(clip.w > radius + 1e-3f) || !std::isfinite(radius)) return whole;
  const float rx = std::fabs(v.projection[0][0]) * radius / clip.w,
              ry = std::fabs(v.projection[1][1]) * radius / clip.w;
  const float nx = clip.x / clip.w, ny = clip.y / clip.w;
  // A quarter more than the centre's scale and two pixels: off-axis spheres project wider.
  auto px = [&](float n) { return static_cast<float>(v.x) + (n * 0.5f + 0.5f) * static_cast<float>(v.width); };
  auto py = [&](float n) { return static_cast<float>(v.y) + (n * 0.5f + 0.5f) * static_cast<float>(v.height); };
  const float mx = rx * 1.25f * 0.5f * static_cast<float>(v.width) + 2,
              my = ry * 1.25f * 0.5f * static_cast<float>(v.height) + 2;
  const float x0 = px(nx) - mx, x1 = px(nx) + mx, y0 = py(ny) - my, y1 = py(ny) + my;
  if (!std::isfinite(x0 + x1 + y0 + y1)) return whole;
  // Limited to a million before the cast, since converting a float outside int's range is
  // undefined.
  PixelRect r{static_cast<int>(std::floor(std::max(x0, -1e6f))), static_cast<int>(std::floor(std::max(y0, -1e6f))),
              static_cast<int>(std::ceil(std::min(x1, 1e6f))), static_cast<int>(std::ceil(std::min(y1, 1e6f)))};
  r = {std::max(r.x0, whole.x0), std::max(r.y0, whole.y0), std::min(r.x1, whole.x1), std::min(r.y1, whole.y1)};
  return r.Empty() ? PixelRect{} : r;
}

// The mesh's box through the model and view: tighter than a sphere for long, flat parts.
GlRenderer::PixelRect GlRenderer::MeshRect(const CameraView& v, const GlMesh& mesh, const Mat4& model) const {
  const PixelRect whole{v.x, v.y, v.x + v.width, v.y + v.height};
  const Mat4 m = v.viewProjection * model;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int k = 0; k < 8; ++k) {
    const Vec4 p = m * Vec4(mesh.BoundsCorner(k), 1);
    // Dividing by a w near zero or below it would throw the corner far off or mirror it, so one
    // such corner gives up the tight box. Written as a negation, the test also catches NaN.
    if (!(p.w > 1e-3f)) return whole;
    const float px = static_cast<float>(v.x) + (p.x / p.w * 0.5f + 0.5f) * static_cast<float>(v.width);
    const float py = static_cast<float>(v.y) + (p.y / p.w * 0.5f + 0.5f) * static_cast<float>(v.height);
    x0 = std::min(x0, px);
    x1 = std::max(x1, px);
    y0 = std::min(y0, py);
    y1 = std::max(y1, py);
  }
  if (!std::isfinite(x0 + x1 + y0 + y1)) return whole;
  // Two pixels more: edges are smoothed over the pixel they cross.
  PixelRect r{static_cast<int>(std::floor(std::max(x0, -1e6f))) - 2,
              static_cast<int>(std::floor(std::max(y0, -1e6f))) - 2,
              static_cast<int>(std::ceil(std::min(x1, 1e6f))) + 2, static_cast<int>(std::ceil(std::min(y1, 1e6f))) + 2};
  r = {std::max(r.x0, whole.x0), std::max(r.y0, whole.y0), std::min(r.x1, whole.x1), std::min(r.y1, whole.y1)};
  return r.Empty() ? PixelRect{} : r;
}

// Takes the lowest and highest reach of the crest over the sampled columns and returns a strip as
// wide as the view. With lo = 0, hi = 0.25 and a view 600 high starting at 0, the rows are 300 - 3
// = 297 to 375 + 3 = 378.
GlRenderer::PixelRect GlRenderer::WaveBand(const CameraView& v) {
  float line[kSeaColumns + 1];
  WaterLine(v, line);
  float lo = 2, hi = -2;
  for (int c = 0; c <= kSeaColumns; ++c) {
    if (std::fabs(line[c]) >= 1) continue;
    const float t = CrestThickness(v, line, c);
    lo = std::min(lo, line[c] - t);
    hi = std::max(hi, line[c] + t);
  }
  // No column had its waterline inside the view, so lo and hi kept their starting values and there
  // is no band to redraw.
  if (lo > hi) return {};
  auto py = [&](float n) { return static_cast<float>(v.y) + (n * 0.5f + 0.5f) * static_cast<float>(v.height); };
  // Three pixels more each side: the crest's fade and the colours next to the line.
  return {v.x, std::max(v.y, static_cast<int>(std::floor(py(lo))) - 3), v.x + v.width,
          std::min(v.y + v.height, static_cast<int>(std::ceil(py(hi))) + 3)};
}

// Covers what would alter the picture as a whole: sizes, cameras in their order, sea settings and
// raysTime_. Any difference makes BeginRestingFrame redraw everything. The moving crest is left to
// WaveBand, so that waves alone don't force a full redraw.
uint64_t GlRenderer::ViewHash(int width, int height) const {
  Hash h;
  h.Add(width);
  h.Add(height);
  for (const CameraView& v : cameras_) {
    h.Add(v.view);
    h.Add(v.projection);
    h.Add(v.x);
    h.Add(v.y);
    h.Add(v.width);
    h.Add(v.height);
    h.Add(v.clearColor);
    h.Add(v.clearDepth);
    h.Add(v.background);
    h.Add(v.cullingMask);
    h.Add(v.sea);
    h.Add(v.overInterface);
  }
  h.Add(sea_.enabled);
  h.Add(sea_.surfaceHeight);
  h.Add(sea_.shallow);
  h.Add(sea_.deep);
  h.Add(sea_.skyTop);
  h.Add(sea_.skyHorizon);
  h.Add(sea_.bandDistance);
  h.Add(raysTime_);
  return h.h;
}

// What each renderer draws (its hash) and where on the screen (its rectangle in every view).
void GlRenderer::SceneFootprints(std::vector<Footprint>& out) {
  out.clear();
  for (Renderer* r : RenderWorld::Get().Renderers()) {
    Footprint f;
    // Kept as an identity: BeginRestingFrame compares it by position in the list to notice
    // renderers that were replaced or reordered.
    f.what = r;
    Hash h;
    const bool active = r->GetSceneObject().ActiveInHierarchy();
    h.Add(active);
    h.Add(r->GetSceneObject().Layer());
    const Material& m = r->DrawMaterial();
    h.Add(m.color);
    // The texture counts by which object it is, not by its pixels.
    h.Address(m.mainTexture.get());
    for (const CameraView& v : cameras_) {
      // A renderer no camera sees still gets an entry, with an empty rectangle. The lists
      // therefore stay aligned from frame to frame, and one that goes out of sight has its old
      // rectangle redrawn when its hash changes.
      if (!Visible(r->GetSceneObject(), v)) continue;
      switch (r->Kind()) {
        case RenderKind::Mesh: {
          auto* mr = static_cast<MeshRenderer*>(r);
          const Mat4 model = mr->ModelMatrix();
          h.Add(model);
          h.Add(mr->shape);
          f.rect.Add(MeshRect(v, Shape(mr->shape), model));
          break;
        }
        case RenderKind::SkinnedMesh: {
          auto* sr = static_cast<SkinnedMeshRenderer*>(r);
          for (const SkinnedMeshRenderer::Part& part : sr->parts) {
            const Mat4 model = sr->PartMatrix(part);
            h.Add(model);
            h.Add(part.shape);
            f.rect.Add(MeshRect(v, Shape(part.shape), model));
          }
          break;
        }
        case RenderKind::Particles: {
          auto* fx = static_cast<ParticleEffect*>(r);
          for (const ParticleEffect::Particle& p : fx->Particles()) {
            const float size = fx->SizeOf(p);
            const Color c = fx->ColorOf(p);
            h.Add(p.position);
            h.Add(size);
            h.Add(c);
            // DrawParticles draws a square with sides of this size, whose corners lie about 0.707
            // of it from the centre. 0.75 covers them: size 2 has corners at 1.414 and gets a
            // radius of 1.5.
            f.rect.Add(SphereRect(v, p.position, size * 0.75f));
          }
          break;
        }
        case RenderKind::Line: {
          auto* line = static_cast<LineRenderer*>(r);
          line->WorldPositions(linePoints_);
          h.Add(line->width);
          h.Add(line->loop);
          for (const Vec3& p : linePoints_) {
            h.Add(p);
            // The union is a box around all the points, so the segments between them are covered
            // too. The ribbon reaches half its width from the line, which leaves the other half as
            // slack.
            f.rect.Add(SphereRect(v, p, std::max(line->width, 0.0f)));
          }
          break;
        }
      }
    }
    f.hash = h.h;
    out.push_back(f);
  }
}

// Finds the parts that differ from the last resting frame and leaves them in restRects_, with
// clipping on and the target framebuffer bound. The caller draws those parts and then calls
// EndRestingFrame. False means that the offscreen target could not be made and resting is off, so
// the frame must be drawn the ordinary way.
bool GlRenderer::BeginRestingFrame(Engine& engine, int width, int height) {
  // With presentParts_ drawing goes straight to framebuffer 0, so no target is made and only the
  // size is tracked further down.
  if (!presentParts_ && (restWidth_ != width || restHeight_ != height || !restFbo_)) {
    FreeRestTarget();
    glGenFramebuffers(1, &restFbo_);
    glGenTextures(1, &restColor_);
    glGenRenderbuffers(1, &restDepth_);
    glBindTexture(GL_TEXTURE_2D, restColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has just one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    GlTexture::ForgetBindings();
    glBindRenderbuffer(GL_RENDERBUFFER, restDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, restFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, restColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, restDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      // Every frame is drawn whole instead; once is enough to find out.
      FreeRestTarget();
      resting_ = false;
      return false;
    }
    restWidth_ = width;
    restHeight_ = height;
  }
  if (presentParts_ && (restWidth_ != width || restHeight_ != height)) {
    restWidth_ = width;
    restHeight_ = height;
    restValid_ = false;
  }
  ++restStats_.frames;
  const PixelRect whole{0, 0, width, height};
  restRects_.clear();
  bool all = !restValid_;
  const uint64_t viewHash = ViewHash(width, height);
  all = all || viewHash != restViewHash_;
  restViewHash_ = viewHash;

  SceneFootprints(restSceneNow_);
  bool moved = false;
  // Entries are compared by position, so a list of another length can't be matched and the whole
  // frame is redrawn.
  if (!all && restSceneNow_.size() == restScene_.size()) {
    for (size_t i = 0; i < restSceneNow_.size() && !all; ++i) {
      const Footprint& now = restSceneNow_[i];
      const Footprint& was = restScene_[i];
      if (now.what != was.what) all = true;
      if (now.hash != was.hash) {
        moved = true;
        // Both places are needed: the new one to show the change, the old one to uncover what was
        // behind it.
        AddDirty(now.rect);
        AddDirty(was.rect);
      }
    }
  } else {
    all = true;
  }
  // Swapped even when everything is redrawn, so the next frame has this one to compare with. Both
  // vectors keep their storage.
  restScene_.swap(restSceneNow_);

  // The interface, measured without drawing: each piece's quads and texture, and where.
  const Stats stats = stats_;
  // While this is set, FlushUi records each piece in restUiNow_ and draws nothing. The statistics
  // are put back afterwards, so that measuring doesn't count as drawing.
  uiMeasure_ = true;
  restUiNow_.clear();
  DrawUi(engine, width, height);
  uiMeasure_ = false;
  stats_ = stats;
  if (!all && restUiNow_.size() == restUi_.size()) {
    for (size_t i = 0; i < restUiNow_.size(); ++i)
      if (restUiNow_[i].hash != restUi_[i].hash) {
        moved = true;
        AddDirty(restUiNow_[i].rect);
        AddDirty(restUi_[i].rect);
      }
  } else {
    all = true;
  }
  restUi_.swap(restUiNow_);

  // The waves: where the waterline and its crest are now and were last frame.
  PixelRect band;
  for (const CameraView& v : cameras_)
    if (v.sea && v.clearColor && sea_.enabled) band.Add(WaveBand(v));
  // Last frame's band is included so the old crest is wiped: rows 297 to 378 now and 290 to 370
  // before redraw 290 to 378. moved stays untouched, which is how onlyWaves_ can tell this case
  // apart.
  PixelRect waves = band;
  waves.Add(restBand_);
  AddDirty(waves);
  restBand_ = band;

  if (all) {
    restRects_.assign(1, whole);
    ++restStats_.whole;
  }
  onlyWaves_ = !all && !moved;
  for (PixelRect& d : restRects_) {
    d = {std::max(d.x0, 0), std::max(d.y0, 0), std::min(d.x1, width), std::min(d.y1, height)};
    restStats_.pixels += d.Area();
  }
  // Clamping to the frame can leave nothing of a rectangle, and an empty one would still cost a
  // pass.
  std::erase_if(restRects_, [](const PixelRect& d) { return d.Empty(); });
  // Set before anything is drawn: from here the stored picture counts as current, so each
  // rectangle has to be drawn before the next comparison.
  restValid_ = true;
  clipping_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, presentParts_ ? 0 : restFbo_);
  return true;
}

// Turns clipping off and brings the result to the screen, either by handing the changed parts on
// in restParts_ or by copying the stored picture whole. It relies on restRects_ as
// BeginRestingFrame left it.
void GlRenderer::EndRestingFrame(int width, int height) {
  clipping_ = false;
  // The scissor test also limits glBlitFramebuffer, so left on it would cut the copy down to the
  // last part drawn.
  glDisable(GL_SCISSOR_TEST);
  if (presentParts_) {
    // Converted from corners to position and size: {10,20,30,50} becomes {10,20,20,30}.
    for (const PixelRect& r : restRects_) restParts_.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    // Nothing changed: one pixel keeps the backend from swapping (which would lose the picture).
    if (restParts_.empty()) restParts_.push_back({0, 0, 1, 1});
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, restFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Check("resting copy");
}

// Parts close together are drawn as one (each pass costs every draw's set-up), and at most a
// few passes are made: then the two whose joining adds the least area are joined.
void GlRenderer::AddDirty(const PixelRect& add) {
  if (add.Empty()) return;
  constexpr int64_t kJoinSlack = 64 * 64;
  constexpr size_t kMostParts = 6;
  PixelRect r = add;
  // A joined rectangle is larger and may now be close to others already passed, so the search
  // starts over. Each join removes an entry, so it ends.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < restRects_.size(); ++i) {
      PixelRect u = restRects_[i];
      u.Add(r);
      // Two 10 by 10 parts at x = 0 and x = 60 have a union of 700 pixels, under 200 + 4096, and
      // are joined. Two of 100 by 100 at x = 0 and x = 500 would need 60000 against 24096 and stay
      // apart.
      if (u.Area() <= restRects_[i].Area() + r.Area() + kJoinSlack) {
        r = u;
        restRects_.erase(restRects_.begin() + static_cast<std::ptrdiff_t>(i));
        joined = true;
        break;
      }
    }
  }
  restRects_.push_back(r);
  while (restRects_.size() > kMostParts) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < restRects_.size(); ++i)
      for (size_t j = i + 1; j < restRects_.size(); ++j) {
        PixelRect u = restRects_[i];
        u.Add(restRects_[j]);
        // Parts that overlap can make this negative, and such a pair is preferred.
        const int64_t grow = u.Area() - restRects_[i].Area() - restRects_[j].Area();
        if (grow < best) {
          best = grow;
          bi = i;
          bj = j;
        }
      }
    restRects_[bi].Add(restRects_[bj]);
    // bj is always greater than bi, so erasing it doesn't shift the entry that was just enlarged.
    restRects_.erase(restRects_.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

// Ends one interface piece in one of three ways: drawn as it is in an ordinary frame, recorded as
// a footprint while measuring, or drawn only where it meets the current clip. Each way is meant to
// leave the batch ready for the next piece.
void GlRenderer::FlushUi() {
  if (batch_.Empty()) return;
  if (!uiMeasure_ && !clipping_) {
    batch_.Flush();
    return;
  }
  // The piece's pixels: its vertices are in screen pixels.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const SpriteVertex& v : batch_.Vertices()) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  PixelRect r{static_cast<int>(std::floor(std::max(x0, -1e6f))) - 1,
              static_cast<int>(std::floor(std::max(y0, -1e6f))) - 1,
              static_cast<int>(std::ceil(std::min(x1, 1e6f))) + 1, static_cast<int>(std::ceil(std::min(y1, 1e6f))) + 1};
  if (uiMeasure_) {
    Hash h;
    h.Bytes(batch_.Vertices().data(), batch_.Vertices().size() * sizeof(SpriteVertex));
    h.Address(uiTexture_);
    // Pieces have no renderer behind them, so their identity is null and their order in the list
    // does the matching.
    restUiNow_.push_back({nullptr, h.h, r});
    batch_.Clear();
    return;
  }
  // A piece outside the part being redrawn is dropped before it costs a draw call. It must still
  // be cleared, or its quads would go out with the next piece and its texture.
  if (r.Meets(clip_))
    batch_.Flush();
  else
    batch_.Clear();
}

}  // namespace tp
