#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gl/GlShaderSources.h"
#include "platform/render/MeshShape.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SeaBackdrop.h"
#include "platform/render/Texture.h"

namespace tp {

namespace {
std::string WithSea(const char* body) {
  std::string s = body;
  auto at = s.find("SEA_FUNCTIONS");
  if (at != std::string::npos) s.replace(at, 13, glsl::kSeaFunctions);
  return s;
}

const char* GlErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default:
      return "GL error";
  }
}
}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

Status GlRenderer::Init(bool gles, bool shadersLater) {
  gles_ = gles;
  mesh_.Start("mesh", WithSea(glsl::kMeshVertex), glsl::kMeshFragment, gles);
  sprite_.Start("sprite", WithSea(glsl::kSpriteVertex), glsl::kSpriteFragment, gles);
  if (shadersLater) {
    glFlush();  // sends the sources on now
    shadersPending_ = true;
  } else if (Status s = FinishShaders(); !s) {
    return s;
  }
  const uint8_t white[4] = {255, 255, 255, 255};
  white_.Upload(white, 1, 1, false);
  auto add = [&](MeshShape s, MeshData d) { shapes_[static_cast<int>(s)] = std::make_unique<GlMesh>(d); };
  add(MeshShape::Box, GlShapes::Box());
  add(MeshShape::Sphere, GlShapes::Sphere());
  add(MeshShape::Capsule, GlShapes::Capsule());
  add(MeshShape::Cylinder, GlShapes::Cylinder());
  add(MeshShape::Cone, GlShapes::Cone());
  add(MeshShape::Plane, GlShapes::Plane());
  add(MeshShape::Quad, GlShapes::Quad());
  auto coarse = [&](int level, MeshShape s, MeshData d) {
    coarseShapes_[level][static_cast<int>(s)] = std::make_unique<GlMesh>(d);
  };
  coarse(0, MeshShape::Sphere, GlShapes::Sphere(12, 8));
  coarse(0, MeshShape::Capsule, GlShapes::Capsule(12, 8));
  coarse(1, MeshShape::Sphere, GlShapes::Sphere(8, 6));
  coarse(1, MeshShape::Capsule, GlShapes::Capsule(8, 6));
  Check("init");
  ready_ = true;
  return {};
}

// A browser's GPU process sets up each pairing of program, blending and texture sampling
// the first time a draw needs it, which on a software GPU takes tens of milliseconds. One
// draw of each pairing the frames use, cut to a pixel that the first frame clears, has it
// do that while the game still wakes instead of inside the first frame.
void GlRenderer::PrepareFirstFrame(Vec3 background) {
  if (!ready_ || !shadersPending_) return;
  if (Status s = FinishShaders(); !s) {
    Log::Error("renderer: " + s.ErrorMessage() + "; nothing is drawn");
    ready_ = false;
    return;
  }
  const uint8_t white[4] = {255, 255, 255, 255};
  GlTexture picture, glyphs;  // sampled as pictures and text are; `white_` for flat colour
  picture.Upload(white, 1, 1, true, true);
  glyphs.Upload(white, 1, 1, true, false);
  enum Program { kMesh, kSprite };
  struct Way {
    Program program;
    bool depthTest, depthWrite, blend;
    const GlTexture* texture;
  };
  const Way ways[] = {
      {kMesh, true, true, false, &picture},     // textured meshes
      {kMesh, true, true, false, &white_},      // plain meshes
      {kSprite, true, false, false, &white_},   // the sea and sky behind
      {kSprite, false, false, true, &white_},   // the crest, flat interface pieces
      {kSprite, false, false, true, &picture},  // interface pictures
      {kSprite, false, false, true, &glyphs},   // text
  };
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  const Vec3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  for (const Way& w : ways) {
    if (w.depthTest)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    if (w.blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    glDepthMask(w.depthWrite ? GL_TRUE : GL_FALSE);
    if (w.program == kMesh) {
      mesh_.Use();
      DrawMesh(Shape(MeshShape::Quad), Mat4(1), Vec4(1), w.texture);
    } else {
      UseFlatSprites(Mat4(1));
      w.texture->Bind(0);
      batch_.AddQuad(corners, Vec4(1));
      batch_.Flush();
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  // What shows until the first frame: a buffer never cleared would show black.
  glClearColor(background.x, background.y, background.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFlush();
  stats_ = {};
}

Status GlRenderer::FinishShaders() {
  shadersPending_ = false;
  if (Status s = mesh_.Finish(); !s) return s;
  return sprite_.Finish();
}

void GlRenderer::Check(const char* pass) {
  // One glGetError per pass: cheap, and it names the pass that went wrong. In a browser each
  // one waits for the GPU process to finish everything sent before it, so there a frame's
  // errors are read as the next frame starts, when that work is done: after each of the
  // first frames and every 60th.
#ifdef __EMSCRIPTEN__
  (void)pass;
#else
  ReadGlErrors(pass, " pass");
#endif
}

void GlRenderer::ReadGlErrors(const char* when, const char* what) {
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (glErrors_ == 0) {
      firstGlError_ = std::string(GlErrorName(e)) + " after the " + when + what;
      Log::Warning("renderer: " + firstGlError_);
    }
    ++glErrors_;
  }
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  if (shadersPending_) {
    if (Status s = FinishShaders(); !s) {
      Log::Error("renderer: " + s.ErrorMessage() + "; nothing is drawn");
      ready_ = false;
      return;
    }
  }
#ifdef __EMSCRIPTEN__
  if (drawnFrames_ <= 120 || drawnFrames_ % 60 == 0) ReadGlErrors("previous frame", "");
#endif
  ++drawnFrames_;
  stats_ = {};
  GlTexture::ForgetBindings();
  const uint64_t batchDraws = batch_.DrawCalls(), batchTriangles = batch_.TrianglesDrawn();
  time_ = static_cast<float>(engine.GameTime());
  sea_ = {};
  if (SeaBackdrop* b = RenderWorld::Get().Backdrop()) {
    sea_.enabled = true;
    sea_.surfaceHeight = b->FollowSurface(engine);
    sea_.shallow = b->shallow;
    sea_.deep = b->deep;
    sea_.skyTop = b->skyTop;
    sea_.skyHorizon = b->skyHorizon;
    sea_.bandDistance = b->bandDistance;
  }
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(sea_.skyHorizon.x, sea_.skyHorizon.y, sea_.skyHorizon.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Check("clear");

  const std::vector<CameraView> cameras = CollectCameras(engine, width, height);
  overInterface_.clear();
  for (const CameraView& view : cameras) {
    if (view.overInterface)
      overInterface_.push_back(view);
    else
      DrawCamera(engine, view);
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawing_ = &engine;
  drawWidth_ = width;
  drawHeight_ = height;
  DrawUi(engine, width, height);
  Check("ui");
  DrawOverInterface(engine, nullptr, width, height);
  drawing_ = nullptr;
  DrawStick(width, height);
  Check("stick");
  text_.EndFrame();
  stats_.draws += static_cast<int>(batch_.DrawCalls() - batchDraws);
  stats_.triangles += static_cast<int64_t>(batch_.TrianglesDrawn() - batchTriangles);
}

void GlRenderer::DrawCamera(Engine& engine, const CameraView& view) {
  ++stats_.cameras;
  BeginCamera(view);
  const bool sea = view.clearColor && view.sea && sea_.enabled;
  if (view.clearColor && !sea) {
    glClearColor(view.background.x, view.background.y, view.background.z, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // content mixes windings; two-sided lighting handles the back
  DrawMeshes(engine, view, false);
  Check("meshes");
  DrawSkinned(engine, view);
  Check("skinned");
  // The sky and sea go behind what is drawn, after it: covered pixels fail the depth test
  // and cost nothing.
  if (sea) {
    DrawBackdrop(view, false);
    ++stats_.backdrops;
  }
  Check("backdrop");
  DrawMeshes(engine, view, true);
  Check("see-through meshes");
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (sea) DrawBackdrop(view, true);
  Check("water");
  glDepthMask(GL_FALSE);
  DrawParticles(engine, view);
  Check("particles");
  DrawLines(engine, view);
  Check("lines");
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawOverInterface(Engine& engine, const SceneObject* after, int width, int height) {
  bool drew = false;
  for (auto it = overInterface_.begin(); it != overInterface_.end();) {
    if (after && it->after != after) {
      ++it;
      continue;
    }
    batch_.Flush();
    DrawCamera(engine, *it);
    it = overInterface_.erase(it);
    drew = true;
  }
  if (!drew) return;
  // Back to the interface's state for what it draws next.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  UseFlatSprites(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f));
}

void GlRenderer::BeginCamera(const CameraView& v) {
  glViewport(v.x, v.y, v.width, v.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(v.x, v.y, v.width, v.height);
  if (v.clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::SetSeaUniforms(GlShader& s, const CameraView& v, bool sea) {
  s.Set("uWaterY", sea_.surfaceHeight);
  s.Set("uSea", sea && sea_.enabled ? 1.0f : 0.0f);
  s.Set("uShallow", sea_.shallow);
  s.Set("uDeep", sea_.deep);
  s.Set("uCameraPos", v.position);
}

void GlRenderer::UseFlatSprites(const Mat4& viewProj, bool round) {
  sprite_.Use();
  sprite_.Set("uViewProj", viewProj);
  sprite_.Set("uSea", 0.0f);
  sprite_.Set("uRound", round ? 1.0f : 0.0f);
  sprite_.Set("uTex", 0);
}

void GlRenderer::DrawBackdrop(const CameraView& v, bool overlay) {
  // The backdrop is where each pixel's ray is `bandDistance` along: sky above the waving
  // waterline, sea below, darker with depth. Colours are worked out here per vertex of a
  // grid bent to follow the waterline, so the GPU only interpolates them.
  const Mat4 inv = glm::inverse(v.viewProjection);
  auto pointAt = [&](float nx, float ny) {
    Vec4 a = inv * Vec4(nx, ny, -1, 1), b = inv * Vec4(nx, ny, 1, 1);
    Vec3 dir = glm::normalize(Vec3(b) / b.w - Vec3(a) / a.w);
    return v.position + dir * sea_.bandDistance;
  };
  auto wave = [&](const Vec3& p) {
    return 0.09f * std::sin(p.z * 1.3f + time_ * 1.6f) + 0.05f * std::sin(p.z * 3.1f - time_ * 2.3f);
  };
  auto height = [&](float nx, float ny) {
    Vec3 p = pointAt(nx, ny);
    return p.y - (sea_.surfaceHeight + wave(p));
  };
  auto colorAt = [&](float nx, float ny) -> Vec4 {
    Vec3 p = pointAt(nx, ny);
    float h = p.y - (sea_.surfaceHeight + wave(p));
    if (h >= 0) return Vec4(glm::mix(sea_.skyHorizon, sea_.skyTop, std::clamp(h / 14.0f, 0.0f, 1.0f)), 1);
    float depth = -h;
    Vec3 c = glm::mix(sea_.shallow, sea_.deep, std::clamp(depth / 18.0f, 0.0f, 1.0f));
    float rays = 0.05f * std::max(0.0f, std::sin(p.z * 0.7f + depth * 0.15f + time_ * 0.4f)) *
                 (1.0f - std::clamp(depth / 14.0f, 0.0f, 1.0f));
    return Vec4(c + rays, 1);
  };
  constexpr int kColumns = 48, kRows = 14;
  float line[kColumns + 1];
  for (int c = 0; c <= kColumns; ++c) {
    float nx = -1 + 2.0f * static_cast<float>(c) / kColumns;
    // Bisection for the waterline; heights grow up the screen for a level camera.
    float lo = -1, hi = 1;
    if (height(nx, lo) >= 0) {
      line[c] = -1;
    } else if (height(nx, hi) <= 0) {
      line[c] = 1;
    } else {
      for (int i = 0; i < 14; ++i) {  // to a twentieth of a pixel on a 720-pixel view
        float mid = 0.5f * (lo + hi);
        (height(nx, mid) < 0 ? lo : hi) = mid;
      }
      line[c] = 0.5f * (lo + hi);
    }
  }
  auto nxOf = [](int c) { return -1 + 2.0f * static_cast<float>(c) / kColumns; };
  // At the far plane: behind everything, and the depth test hides it where meshes are.
  const float z = overlay ? 0.0f : 0.99999f;
  auto vertex = [&](float nx, float ny, Vec4 color) { return SpriteVertex{{nx, ny, z}, {0, 0}, color}; };
  if (!overlay) {
    // Two bands of rows per column: waterline to the top (sky) and the bottom to the waterline
    // (sea). Each grid vertex's colour is worked out once and shared by the quads around it.
    Vec4 colors[kRows + 1][kColumns + 1];
    for (int band = 0; band < 2; ++band) {
      auto rowY = [&](int col, int row) {
        float t = static_cast<float>(row) / kRows;
        float w = line[col];
        return band == 0 ? glm::mix(w, 1.0f, t) : glm::mix(-1.0f, w, t);
      };
      // The row on the waterline is sampled just off it on its band's side, so colours do
      // not bleed across.
      const int lineRow = band == 0 ? 0 : kRows;
      const float lineOffset = band == 0 ? 1e-3f : -1e-3f;
      for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c)
          colors[r][c] = colorAt(nxOf(c), rowY(c, r) + (r == lineRow ? lineOffset : 0.0f));
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
          float x0 = nxOf(c), x1 = nxOf(c + 1);
          SpriteVertex a = vertex(x0, rowY(c, r), colors[r][c]), b = vertex(x1, rowY(c + 1, r), colors[r][c + 1]);
          SpriteVertex cc = vertex(x1, rowY(c + 1, r + 1), colors[r + 1][c + 1]);
          SpriteVertex d = vertex(x0, rowY(c, r + 1), colors[r + 1][c]);
          batch_.AddTriangle(a, b, cc);
          batch_.AddTriangle(a, cc, d);
        }
      }
    }
  } else {
    // The crest: a bright band along the waterline fading out above and below.
    for (int c = 0; c < kColumns; ++c) {
      float x0 = nxOf(c), x1 = nxOf(c + 1);
      auto thickness = [&](int col) {
        float nx = nxOf(col), y = line[col];
        float dh = height(nx, y + 0.01f) - height(nx, y);
        return dh > 1e-5f ? std::min(0.2f, 0.22f * 0.01f / dh) : 0.0f;
      };
      float t0 = thickness(c), t1 = thickness(c + 1);
      if (t0 <= 0 || t1 <= 0 || std::fabs(line[c]) >= 1 || std::fabs(line[c + 1]) >= 1) continue;
      Vec4 crest(0.85f, 0.95f, 1.0f, 0.7f), clear(glm::mix(sea_.shallow * 1.15f, Vec3(0.85f, 0.95f, 1.0f), 0.3f), 0);
      SpriteVertex m0 = vertex(x0, line[c], crest), m1 = vertex(x1, line[c + 1], crest);
      SpriteVertex u0 = vertex(x0, line[c] + t0, clear), u1 = vertex(x1, line[c + 1] + t1, clear);
      SpriteVertex d0 = vertex(x0, line[c] - t0, clear), d1 = vertex(x1, line[c + 1] - t1, clear);
      batch_.AddTriangle(m0, m1, u1);
      batch_.AddTriangle(m0, u1, u0);
      batch_.AddTriangle(d0, d1, m1);
      batch_.AddTriangle(d0, m1, m0);
    }
  }
  // The sprite program with the white texture: one program less to prepare for the first
  // frame, which on software GL costs milliseconds per program.
  UseFlatSprites(Mat4(1));
  white_.Bind(0);
  if (overlay) glDisable(GL_DEPTH_TEST);  // the crest lies over everything it crosses
  glDepthMask(GL_FALSE);
  batch_.Flush();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawMesh(const GlMesh& mesh, const Mat4& model, const Vec4& color, const GlTexture* texture,
                          const Vec4& uvRect) {
  mesh_.Set("uModel", model);
  mesh_.Set("uNormalMatrix", glm::transpose(glm::inverse(model)));
  mesh_.Set("uColor", color);
  mesh_.Set("uUvRect", uvRect);
  (texture ? texture : &white_)->Bind(0);
  mesh.Draw();
  ++stats_.draws;
  stats_.triangles += mesh.Triangles();
}

const GlTexture* GlRenderer::TextureFor(const std::shared_ptr<Texture>& t) {
  if (t) t->DecodePixels();
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() != static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
    return nullptr;
  TextureEntry& e = textures_[t.get()];
  // A texture freed and another made at the same address must not reuse the old upload.
  if (!e.texture || e.source.lock() != t) {
    e.source = t;
    e.texture = std::make_unique<GlTexture>();
    e.texture->Upload(t->pixels.data(), t->width, t->height, true, true);
  }
  return e.texture.get();
}

const GlMesh& GlRenderer::Shape(MeshShape shape) const {
  auto it = shapes_.find(static_cast<int>(shape));
  return it != shapes_.end() ? *it->second : *shapes_.at(0);
}

void GlRenderer::DrawStick(int width, int height) {
  // A floating stick: it shows under the thumb only while one steers.
  if (!stick_ || !stick_->held) return;
  const OnScreenStick& s = *stick_;
  UseFlatSprites(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f),
                 /*round=*/true);
  white_.Bind(0);
  auto disc = [&](Vec2 c, float r, Vec4 color) {
    batch_.AddQuad({{c.x - r, c.y - r, 0}, {c.x + r, c.y - r, 0}, {c.x + r, c.y + r, 0}, {c.x - r, c.y + r, 0}}, color);
  };
  float alpha = 1.0f;
  disc(s.center, s.radius, {1, 1, 1, 0.25f * alpha});
  disc(s.center, s.radius * 0.8f, {0.1f, 0.2f, 0.3f, 0.25f * alpha});
  disc(s.knob, s.radius * 0.42f, {1, 1, 1, 0.7f * alpha});
  batch_.Flush();
  sprite_.Set("uRound", 0.0f);
}

}  // namespace tp
