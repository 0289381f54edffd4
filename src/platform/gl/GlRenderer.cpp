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
constexpr int GlRendererSeaColumns = 48;  // GlRenderer::kSeaColumns
// The shared functions a program's source asks for by name.
std::string Expand(const char* body, bool veil = false, bool stream = false) {
  std::string s = body;
  for (auto [name, text] : {std::pair{"SEA_FUNCTIONS", glsl::kSeaFunctions},
                            {"VEIL_FUNCTIONS", veil ? glsl::kVeilFunctions : glsl::kNoVeil},
                            {"MESH_COLOR", stream ? glsl::kStreamColor : glsl::kUniformColor}})
    if (auto at = s.find(name); at != std::string::npos) s.replace(at, std::string_view(name).size(), text);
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
  FreeRestTarget();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

Status GlRenderer::Init(bool gles, bool shadersLater) {
  gles_ = gles;
  meshes_[0][0].shader.Start("mesh", Expand(glsl::kMeshVertex), glsl::kMeshFragment, gles);
  sprite_.Start("sprite", Expand(glsl::kSpriteVertex), glsl::kSpriteFragment, gles);
  flat_.Start("flat", glsl::kFlatVertex, glsl::kFlatFragment, gles);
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
  for (const RoundLevel& l : kRoundLevels) {
    roundShapes_[static_cast<int>(MeshShape::Sphere)].push_back(
        std::make_unique<GlMesh>(GlShapes::Sphere(l.segments, l.rings)));
    roundShapes_[static_cast<int>(MeshShape::Capsule)].push_back(
        std::make_unique<GlMesh>(GlShapes::Capsule(l.segments, l.rings)));
    roundShapes_[static_cast<int>(MeshShape::Cone)].push_back(std::make_unique<GlMesh>(GlShapes::Cone(l.segments)));
    roundShapes_[static_cast<int>(MeshShape::Cylinder)].push_back(
        std::make_unique<GlMesh>(GlShapes::Cylinder(l.segments)));
  }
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
  enum Program { kMesh, kSprite, kFlat };
  struct Way {
    Program program;
    bool depthTest, depthWrite, blend;
    const GlTexture* texture;
  };
  const Way ways[] = {
      {kMesh, true, true, false, &picture},     // textured meshes
      {kMesh, true, true, false, &white_},      // plain meshes
      {kFlat, false, false, false, &white_},    // the sea and sky behind
      {kFlat, false, false, true, &white_},     // the crest
      {kSprite, false, false, true, &white_},   // flat interface pieces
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
      UseMeshPrograms(false);
      DrawMesh(Shape(MeshShape::Quad), Mat4(1), Vec4(1), w.texture);
    } else {
      if (w.program == kFlat)
        flat_.Use();
      else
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
  if (Status s = meshes_[0][0].shader.Finish(); !s) return s;
  if (Status s = sprite_.Finish(); !s) return s;
  if (Status s = flat_.Finish(); !s) return s;
  LocateUniforms();
  return {};
}

GlRenderer::SeaUniforms GlRenderer::SeaUniformsOf(GlShader& s) {
  return {s.Locate("uWaterY"), s.Locate("uSea"), s.Locate("uShallow"), s.Locate("uDeep"), s.Locate("uCameraPos")};
}

GlRenderer::MeshUniforms GlRenderer::MeshUniformsOf(GlShader& s) {
  return {s.Locate("uModel"),
          s.Locate("uNormalMatrix"),
          s.Locate("uColor"),
          s.Locate("uUvRect"),
          s.Locate("uViewProj"),
          s.Locate("uLightDir"),
          s.Locate("uTex"),
          SeaUniformsOf(s),
          {s.Locate("uVeilRay"), s.Locate("uVeilColor"), s.Locate("uVeilClipZ"), s.Locate("uVeilAlpha")}};
}

void GlRenderer::LocateUniforms() {
  meshes_[0][0].u = MeshUniformsOf(meshes_[0][0].shader);
  spriteU_ = {sprite_.Locate("uViewProj"), sprite_.Locate("uRound"), sprite_.Locate("uTex"), SeaUniformsOf(sprite_)};
}

void GlRenderer::MakeLaterPrograms() {
  // The programs that fold a veil in and, on desktop GL, those without a texture are made
  // once the first frame is out: a browser compiles them meanwhile (the frames fold nothing
  // and sample a white texture until they are ready), and a start does not wait for them.
  if (veiledState_ == 1) {
    MeshProgram& veiled = meshes_[1][0];
    if (Status s = veiled.shader.Finish(); !s) {
      Log::Warning("renderer: " + s.ErrorMessage() + "; see-through sheets are blended as they are");
      veiledState_ = -1;
    } else {
      veiled.u = MeshUniformsOf(veiled.shader);
      veiledState_ = 2;
    }
    plainReady_ = !gles_;  // made only on desktop GL (see below)
    for (MeshProgram* plain : {&meshes_[0][1], &meshes_[1][1], &meshes_[0][2], &meshes_[1][2]}) {
      if (!plainReady_) break;
      if (Status s = plain->shader.Finish(); !s) {
        Log::Warning("renderer: " + s.ErrorMessage() + "; meshes without a texture sample a white one");
        plainReady_ = false;
        break;
      }
      plain->u = MeshUniformsOf(plain->shader);
    }
  } else if (veiledState_ == 0 && drawnFrames_ >= 1) {
    meshes_[1][0].shader.Start("veiled mesh", Expand(glsl::kMeshVertex, true), glsl::kMeshFragment, gles_);
    // In a browser (and in the desktop's GLES mode, which stands in for it) these do not pay:
    // there a texture's sampling is not what a frame waits for, each vertex sent crosses to
    // the GPU process and costs more than the draw calls it would save, and every program
    // compiled holds up the first frames. There each mesh is drawn on its own, as textured.
    if (!gles_) {
      meshes_[0][1].shader.Start("plain mesh", Expand(glsl::kMeshVertex), glsl::kPlainMeshFragment, gles_);
      meshes_[1][1].shader.Start("veiled plain mesh", Expand(glsl::kMeshVertex, true), glsl::kPlainMeshFragment, gles_);
      meshes_[0][2].shader.Start("streamed mesh", Expand(glsl::kMeshVertex, false, true), glsl::kStreamMeshFragment,
                                 gles_);
      meshes_[1][2].shader.Start("veiled streamed mesh", Expand(glsl::kMeshVertex, true, true),
                                 glsl::kStreamMeshFragment, gles_);
    }
    glFlush();  // sends the sources on now
    veiledState_ = 1;
  }
}

void GlRenderer::UseMeshPrograms(bool veiled) {
  MeshProgram(&row)[3] = meshes_[veiled ? 1 : 0];
  const bool plain = plainReady_ && plainMeshes_;
  meshNow_[0] = &row[0];
  meshNow_[1] = plain ? &row[1] : &row[0];
  meshNow_[2] = plain ? &row[2] : nullptr;
  meshInUse_ = meshNow_[0];
  meshInUse_->shader.Use();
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
  // Not before the first frame: that read would wait for the uploads and the prepared draws
  // sent meanwhile, and the second frame's read finds their errors all the same.
  if (drawnFrames_ > 0 && (drawnFrames_ <= 120 || drawnFrames_ % 60 == 0)) ReadGlErrors("previous frame", "");
#endif
  ++drawnFrames_;
  stats_ = {};
  GlTexture::ForgetBindings();
  const uint64_t batchDraws = batch_.DrawCalls(), batchTriangles = batch_.TrianglesDrawn();
  // The sea's clocks run with the game's, except at rest: the waves calm (to half speed, or
  // slower as the frames come still less often) and the slow light rays stand still (between
  // two resting frames they would move less than a shade, and standing still need no redraw).
  const double advanced = std::max(0.0, engine.GameTime() - lastTime_);
  lastTime_ = engine.GameTime();
  waveTime_ += advanced * (resting_ ? restWaveSpeed_ : 1.0);
  if (!resting_) raysTime_ += advanced;
  time_ = static_cast<float>(waveTime_);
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
  CollectCameras(engine, width, height);
  restParts_.clear();
  // At rest only the parts that changed are drawn again, each in a pass of its own.
  // Not before the programs made after the first frame are settled: a kept picture drawn
  // with the first ones would differ from later frames by an outline pixel here and there.
  const bool programsSettled = veiledState_ == 2 || veiledState_ == -1;
  if (resting_ && programsSettled && BeginRestingFrame(engine, width, height)) {
    for (const PixelRect& r : restRects_) {
      clip_ = r;
      DrawPasses(engine, width, height);
    }
    EndRestingFrame(width, height);
  } else {
    restValid_ = false;
    onlyWaves_ = false;
    DrawPasses(engine, width, height);
  }
  text_.EndFrame();
  MakeLaterPrograms();
  stats_.draws += static_cast<int>(batch_.DrawCalls() - batchDraws);
  stats_.triangles += static_cast<int64_t>(batch_.TrianglesDrawn() - batchTriangles);
}

void GlRenderer::DrawPasses(Engine& engine, int width, int height) {
  const std::vector<CameraView>& cameras = cameras_;
  glViewport(0, 0, width, height);
  ScissorAll(width, height);
  // A first camera with the sea over the whole screen draws every pixel anyway: clearing the
  // colour first would cost a software rasteriser a pass over the screen for nothing.
  auto first = std::find_if(cameras.begin(), cameras.end(), [](const CameraView& v) { return !v.overInterface; });
  const bool seaCovers = first != cameras.end() && first->clearColor && first->sea && sea_.enabled && first->x <= 0 &&
                         first->y <= 0 && first->x + first->width >= width && first->y + first->height >= height;
  glClearColor(sea_.skyHorizon.x, sea_.skyHorizon.y, sea_.skyHorizon.z, 1);
  glClear(seaCovers ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Check("clear");

  overInterface_.clear();
  for (const CameraView& view : cameras) {
    if (view.overInterface)
      overInterface_.push_back(view);
    else
      DrawCamera(engine, view);
  }
  ScissorAll(width, height);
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
}

void GlRenderer::DrawCamera(Engine& engine, const CameraView& view) {
  ++stats_.cameras;
  BeginCamera(view);
  const bool sea = view.clearColor && view.sea && sea_.enabled;
  FindVeil(view);
  if (view.clearColor && !sea) {
    glClearColor(view.background.x, view.background.y, view.background.z, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_BLEND);
  // Both sides show (two-sided lighting) but where an opaque closed shape hides its far side.
  glDisable(GL_CULL_FACE);
  // The sky and sea first, in place of a clear and without a depth test: with nothing to do
  // per fragment, shading the pixels the meshes then cover costs a software rasteriser less
  // than testing every pixel's depth would.
  if (sea) {
    glDisable(GL_DEPTH_TEST);
    DrawBackdrop(view, false);
    ++stats_.backdrops;
  }
  Check("backdrop");
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  DrawMeshes(engine, view, false);
  Check("meshes");
  DrawSkinned(engine, view);
  Check("skinned");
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
  ScissorAll(width, height);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  UseFlatSprites(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f));
}

void GlRenderer::BeginCamera(const CameraView& v) {
  glViewport(v.x, v.y, v.width, v.height);
  glEnable(GL_SCISSOR_TEST);
  PixelRect r{v.x, v.y, v.x + v.width, v.y + v.height};
  if (clipping_) {
    r = {std::max(r.x0, clip_.x0), std::max(r.y0, clip_.y0), std::min(r.x1, clip_.x1), std::min(r.y1, clip_.y1)};
    if (r.Empty()) r = {0, 0, 0, 0};
  }
  glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  if (v.clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::SetSeaUniforms(GlShader& s, const SeaUniforms& u, const CameraView& v, bool sea) {
  s.Set(u.waterY, sea_.surfaceHeight);
  s.Set(u.sea, sea && sea_.enabled ? 1.0f : 0.0f);
  s.Set(u.shallow, sea_.shallow);
  s.Set(u.deep, sea_.deep);
  s.Set(u.cameraPos, v.position);
}

void GlRenderer::UseFlatSprites(const Mat4& viewProj, bool round) {
  sprite_.Use();
  sprite_.Set(spriteU_.viewProj, viewProj);
  sprite_.Set(spriteU_.sea.sea, 0.0f);
  sprite_.Set(spriteU_.round, round ? 1.0f : 0.0f);
  sprite_.Set(spriteU_.tex, 0);
}

namespace {
// Where each pixel's ray meets the backdrop, and the waves' height there.
struct SeaGeometry {
  Mat4 inv;
  Vec3 position;
  float band, surface, time;
  Vec3 PointAt(float nx, float ny) const {
    Vec4 a = inv * Vec4(nx, ny, -1, 1), b = inv * Vec4(nx, ny, 1, 1);
    Vec3 dir = glm::normalize(Vec3(b) / b.w - Vec3(a) / a.w);
    return position + dir * band;
  }
  float Wave(const Vec3& p) const {
    return 0.09f * std::sin(p.z * 1.3f + time * 1.6f) + 0.05f * std::sin(p.z * 3.1f - time * 2.3f);
  }
  float Height(float nx, float ny) const {
    Vec3 p = PointAt(nx, ny);
    return p.y - (surface + Wave(p));
  }
};
float ColumnX(int c) { return -1 + 2.0f * static_cast<float>(c) / GlRendererSeaColumns; }
}  // namespace

void GlRenderer::WaterLine(const CameraView& v, float (&line)[kSeaColumns + 1]) const {
  static_assert(kSeaColumns == GlRendererSeaColumns);
  const SeaGeometry g{glm::inverse(v.viewProjection), v.position, sea_.bandDistance, sea_.surfaceHeight, time_};
  for (int c = 0; c <= kSeaColumns; ++c) {
    float nx = ColumnX(c);
    // Bisection for the waterline; heights grow up the screen for a level camera.
    float lo = -1, hi = 1;
    if (g.Height(nx, lo) >= 0) {
      line[c] = -1;
    } else if (g.Height(nx, hi) <= 0) {
      line[c] = 1;
    } else {
      for (int i = 0; i < 14; ++i) {  // to a twentieth of a pixel on a 720-pixel view
        float mid = 0.5f * (lo + hi);
        (g.Height(nx, mid) < 0 ? lo : hi) = mid;
      }
      line[c] = 0.5f * (lo + hi);
    }
  }
}

float GlRenderer::CrestThickness(const CameraView& v, const float (&line)[kSeaColumns + 1], int column) const {
  const SeaGeometry g{glm::inverse(v.viewProjection), v.position, sea_.bandDistance, sea_.surfaceHeight, time_};
  float nx = ColumnX(column), y = line[column];
  float dh = g.Height(nx, y + 0.01f) - g.Height(nx, y);
  return dh > 1e-5f ? std::min(0.2f, 0.22f * 0.01f / dh) : 0.0f;
}

void GlRenderer::DrawBackdrop(const CameraView& v, bool overlay) {
  // The backdrop is where each pixel's ray is `bandDistance` along: sky above the waving
  // waterline, sea below, darker with depth. Colours are worked out here per vertex of a
  // grid bent to follow the waterline, so the GPU only interpolates them.
  const SeaGeometry g{glm::inverse(v.viewProjection), v.position, sea_.bandDistance, sea_.surfaceHeight, time_};
  const float rays = static_cast<float>(raysTime_);
  auto colorAt = [&](float nx, float ny) -> Vec4 {
    Vec3 p = g.PointAt(nx, ny);
    float h = p.y - (sea_.surfaceHeight + g.Wave(p));
    if (h >= 0) return Vec4(glm::mix(sea_.skyHorizon, sea_.skyTop, std::clamp(h / 14.0f, 0.0f, 1.0f)), 1);
    float depth = -h;
    Vec3 c = glm::mix(sea_.shallow, sea_.deep, std::clamp(depth / 18.0f, 0.0f, 1.0f));
    float light = 0.05f * std::max(0.0f, std::sin(p.z * 0.7f + depth * 0.15f + rays * 0.4f)) *
                  (1.0f - std::clamp(depth / 14.0f, 0.0f, 1.0f));
    return Vec4(c + light, 1);
  };
  // Four rows a band: the colours change almost linearly with height (fourteen rows drew the
  // same picture within a shade), and a software rasteriser pays per triangle on each tile.
  constexpr int kColumns = kSeaColumns, kRows = 4;
  // Worked out once a frame per view: a resting frame's parts each draw from the same grid.
  std::vector<SpriteVertex>& grid = backdropGrid_[overlay ? 1 : 0];
  BackdropKey& key = backdropKey_[overlay ? 1 : 0];
  const bool fresh = key.frame != drawnFrames_ || key.view != &v;
  auto triangle = [&grid](const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
    grid.push_back(a);
    grid.push_back(b);
    grid.push_back(c);
  };
  if (fresh) {
    key = {drawnFrames_, &v};
    grid.clear();
    float line[kColumns + 1];
    WaterLine(v, line);
    auto nxOf = ColumnX;
    // At the far plane, behind everything (it is drawn first, without a depth test).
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
            triangle(a, b, cc);
            triangle(a, cc, d);
          }
        }
      }
      // What an opaque floor covers would only be painted over; two pixels to spare keep a
      // rounding at its edge from showing a gap.
      if (const float floor = FloorLine(v); floor > -1) {
        CutBelow(grid, floor - 4.0f / static_cast<float>(v.height));
        ++stats_.trimmed;
      }
      FoldVeil(grid);
    } else {
      // The crest: a bright band along the waterline fading out above and below.
      for (int c = 0; c < kColumns; ++c) {
        float x0 = nxOf(c), x1 = nxOf(c + 1);
        float t0 = CrestThickness(v, line, c), t1 = CrestThickness(v, line, c + 1);
        if (t0 <= 0 || t1 <= 0 || std::fabs(line[c]) >= 1 || std::fabs(line[c + 1]) >= 1) continue;
        Vec4 crest(0.85f, 0.95f, 1.0f, 0.7f), clear(glm::mix(sea_.shallow * 1.15f, Vec3(0.85f, 0.95f, 1.0f), 0.3f), 0);
        SpriteVertex m0 = vertex(x0, line[c], crest), m1 = vertex(x1, line[c + 1], crest);
        SpriteVertex u0 = vertex(x0, line[c] + t0, clear), u1 = vertex(x1, line[c + 1] + t1, clear);
        SpriteVertex d0 = vertex(x0, line[c] - t0, clear), d1 = vertex(x1, line[c + 1] - t1, clear);
        triangle(m0, m1, u1);
        triangle(m0, u1, u0);
        triangle(d0, d1, m1);
        triangle(d0, m1, m0);
      }
    }
  }
  if (!clipping_) {
    for (size_t i = 0; i < grid.size(); i += 3) batch_.AddTriangle(grid[i], grid[i + 1], grid[i + 2]);
  } else {
    // Only the triangles over the part being drawn again.
    auto px = [&](float n) { return static_cast<float>(v.x) + (n * 0.5f + 0.5f) * static_cast<float>(v.width); };
    auto py = [&](float n) { return static_cast<float>(v.y) + (n * 0.5f + 0.5f) * static_cast<float>(v.height); };
    for (size_t i = 0; i < grid.size(); i += 3) {
      const Vec3 &a = grid[i].position, &b = grid[i + 1].position, &c = grid[i + 2].position;
      const PixelRect r{static_cast<int>(std::floor(px(std::min({a.x, b.x, c.x})))) - 1,
                        static_cast<int>(std::floor(py(std::min({a.y, b.y, c.y})))) - 1,
                        static_cast<int>(std::ceil(px(std::max({a.x, b.x, c.x})))) + 1,
                        static_cast<int>(std::ceil(py(std::max({a.y, b.y, c.y})))) + 1};
      if (r.Meets(clip_)) batch_.AddTriangle(grid[i], grid[i + 1], grid[i + 2]);
    }
  }
  flat_.Use();
  if (overlay) glDisable(GL_DEPTH_TEST);  // the crest lies over everything it crosses
  glDepthMask(GL_FALSE);
  batch_.Flush();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawMesh(const GlMesh& mesh, const Mat4& model, const Vec4& color, const GlTexture* texture,
                          const Vec4& uvRect) {
  MeshProgram& p = *meshNow_[texture ? 0 : 1];
  if (&p != meshInUse_) {
    p.shader.Use();
    meshInUse_ = &p;
  }
  GlShader& program = p.shader;
  const MeshUniforms& u = p.u;
  program.Set(u.model, model);
  program.Set(u.normalMatrix, glm::transpose(glm::inverse(model)));
  program.Set(u.color, color);
  program.Set(u.uvRect, uvRect);
  if (texture)
    texture->Bind(0);
  else if (&p == meshNow_[0])
    white_.Bind(0);  // the textured program, until the plain one is ready
  else
    ++stats_.untextured;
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
  sprite_.Set(spriteU_.round, 0.0f);
}

}  // namespace tp
