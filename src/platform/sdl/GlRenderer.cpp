/*
 * Draws a frame with OpenGL: each camera in turn, then the UI and the on-screen stick across the
 * whole window. Init has to succeed first, as it compiles the programs and builds the shapes and
 * the white texture they share. For a camera the order is backdrop, meshes, sea overlay, then the
 * passes that run with depth writes off. The passes rely on the depth, blend and scissor state
 * that Draw sets, so one that changes it must put it back.
 */
#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/GlShaderSources.h"

namespace tp {

namespace {
std::string WithSea(const char* body) {
  std::string s = body;
  auto at = s.find("SEA_FUNCTIONS");
  // 13 is the length of the placeholder "SEA_FUNCTIONS". Only its first occurrence is replaced,
  // and a body without it is returned unchanged.
  if (at != std::string::npos) s.replace(at, 13, glsl::kSeaFunctions);
  return s;
}

const char* GlErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return "GL error";
  }
}
}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Needs a current GL context. The first program that fails to compile ends it with that status,
// before ready_ is set, and Draw does nothing without ready_.
Status GlRenderer::Init(bool gles) {
  gles_ = gles;
  if (Status s = mesh_.Compile("mesh", glsl::kMeshVertex, WithSea(glsl::kMeshFragment), gles); !s) return s;
  if (Status s = backdrop_.Compile("backdrop", glsl::kBackdropVertex, WithSea(glsl::kBackdropFragment), gles); !s)
    return s;
  if (Status s = sprite_.Compile("sprite", glsl::kSpriteVertex, WithSea(glsl::kSpriteFragment), gles); !s) return s;
  const uint8_t white[4] = {255, 255, 255, 255};
  // Bound wherever there is no texture of its own to use: for untextured meshes and for the stick.
  white_.Upload(white, 1, 1, false);
  shapes_[0] = std::make_unique<GlMesh>(GlShapes::Box());
  shapes_[1] = std::make_unique<GlMesh>(GlShapes::Sphere());
  shapes_[2] = std::make_unique<GlMesh>(GlShapes::Capsule());
  shapes_[3] = std::make_unique<GlMesh>(GlShapes::Cylinder());
  shapes_[4] = std::make_unique<GlMesh>(GlShapes::Cone());
  shapes_[5] = std::make_unique<GlMesh>(GlShapes::Plane());
  shapes_[6] = std::make_unique<GlMesh>(GlShapes::Quad());
  Check("init");
  ready_ = true;
  return {};
}

void GlRenderer::Check(const char* pass) {
  // One glGetError per pass: cheap, and it names the pass that went wrong.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    // Only the first error is named and logged and the rest are counted, so an error that comes
    // back each frame does not flood the log.
    if (glErrors_ == 0) {
      firstGlError_ = std::string(GlErrorName(e)) + " after the " + pass + " pass";
      Log::Warning("renderer: " + firstGlError_);
    }
    ++glErrors_;
  }
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
  // A window without area is skipped; the fallback camera also divides by the height.
  if (!ready_ || width <= 0 || height <= 0) return;
  stats_ = {};
  time_ = static_cast<float>(engine.GameTime());
  glViewport(0, 0, width, height);
  // glClear obeys the scissor rectangle, which must be off for the whole window to be cleared.
  // BeginCamera turns it on again.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(sea_.skyHorizon.x, sea_.skyHorizon.y, sea_.skyHorizon.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Check("clear");

  for (const CameraView& view : CollectCameras(engine, width, height)) {
    ++stats_.cameras;
    BeginCamera(view);
    if (view.clearColor) DrawBackdrop(view, false);
    Check("backdrop");
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // content mixes windings; two-sided lighting handles the back
    DrawMeshes(engine, view);
    Check("meshes");
    DrawSkinned(engine, view);
    Check("skinned");
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The second backdrop pass comes after the meshes and with blending on, so the sea is laid
    // over what is already in the picture.
    if (view.clearColor && sea_.enabled) DrawBackdrop(view, true);
    Check("water");
    glDepthMask(GL_FALSE);
    DrawParticles(engine, view);
    Check("particles");
    DrawLines(engine, view);
    Check("lines");
    // Must be on again before the next camera, because clearing the depth buffer has no effect
    // while depth writes are off.
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  // The UI and the stick lie over the scene, so depth left by the cameras must not hide them.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawUi(engine, width, height);
  Check("ui");
  DrawStick(width, height);
  Check("stick");
  // Comes after the last drawing of the frame, since it may delete text textures.
  text_.EndFrame();
}

void GlRenderer::BeginCamera(const CameraView& v) {
  glViewport(v.x, v.y, v.width, v.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(v.x, v.y, v.width, v.height);
  // The scissor keeps this clear inside the camera's own rectangle.
  if (v.clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::SetSeaUniforms(GlShader& s, const CameraView& v, bool sea) {
  s.Set("uWaterY", sea_.surfaceHeight);
  s.Set("uSea", sea && sea_.enabled ? 1.0f : 0.0f);
  s.Set("uShallow", sea_.shallow);
  s.Set("uDeep", sea_.deep);
  s.Set("uCameraPos", v.position);
  s.Set("uTime", time_);
}

void GlRenderer::DrawBackdrop(const CameraView& v, bool overlay) {
  backdrop_.Use();
  SetSeaUniforms(backdrop_, v, true);
  backdrop_.Set("uInvViewProj", glm::inverse(v.viewProjection));
  backdrop_.Set("uSkyTop", sea_.skyTop);
  backdrop_.Set("uSkyHorizon", sea_.skyHorizon);
  backdrop_.Set("uBandDistance", sea_.bandDistance);
  backdrop_.Set("uOverlay", overlay ? 1.0f : 0.0f);
  if (!overlay && !sea_.enabled) {
    // No sea: the camera's own background colour.
    glClearColor(v.background.x, v.background.y, v.background.z, 1);
    // Limited to this camera's rectangle by the scissor from BeginCamera.
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  // The quad spans the full -1 to 1 square and must neither be hidden by depth nor leave any. Both
  // settings are restored below for the passes that follow.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  batch_.AddQuad({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {1, 1, 1, 1});
  batch_.Flush();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawMesh(const GlMesh& mesh, const Mat4& model, const Vec4& color, const GlTexture* texture,
                          const Vec4& uvRect) {
  mesh_.Set("uModel", model);
  // The inverse transpose keeps normals at right angles to the surface under uneven scaling: where
  // x is stretched by 2, the normal's x is multiplied by 0.5. The model matrix must be invertible,
  // so no axis may be scaled to 0.
  mesh_.Set("uNormalMatrix", glm::transpose(glm::inverse(model)));
  mesh_.Set("uColor", color);
  mesh_.Set("uUvRect", uvRect);
  (texture ? texture : &white_)->Bind(0);
  mesh.Draw();
}

const GlTexture* GlRenderer::TextureFor(const void* key, const uint8_t* rgba, int width, int height, bool smooth) {
  if (!key || !rgba || width <= 0 || height <= 0) return nullptr;
  // The key alone decides: a known key returns the texture uploaded first, whatever pixels or size
  // come with it. The map keeps ownership.
  auto& t = textures_[key];
  if (!t) {
    t = std::make_unique<GlTexture>();
    t->Upload(rgba, width, height, smooth, true);
  }
  return t.get();
}

void GlRenderer::DrawStick(int width, int height) {
  if (!stick_) return;
  const SdlInput::Stick& s = *stick_;
  sprite_.Use();
  // One unit is one pixel, with the origin at the bottom left and y pointing up.
  sprite_.Set("uViewProj", glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
  sprite_.Set("uSea", 0.0f);
  sprite_.Set("uRound", 1.0f);
  sprite_.Set("uTex", 0);
  white_.Bind(0);
  auto disc = [&](Vec2 c, float r, Vec4 color) {
    batch_.AddQuad({{c.x - r, c.y - r, 0}, {c.x + r, c.y - r, 0}, {c.x + r, c.y + r, 0}, {c.x - r, c.y + r, 0}}, color);
  };
  // A stick that is not held is dimmed: the knob's alpha falls from 0.7 to 0.7 * 0.45 = 0.315.
  float alpha = s.held ? 1.0f : 0.45f;
  disc(s.center, s.radius, {1, 1, 1, 0.25f * alpha});
  // Drawn over the first disc at 80% of its size: a radius of 100 leaves a light rim 20 wide.
  disc(s.center, s.radius * 0.8f, {0.1f, 0.2f, 0.3f, 0.25f * alpha});
  disc(s.knob, s.radius * 0.42f, {1, 1, 1, 0.7f * alpha});
  // The discs must be flushed while uRound is still 1; the value stays in the program, so it is
  // reset for the next user.
  batch_.Flush();
  sprite_.Set("uRound", 0.0f);
}

}  // namespace tp
