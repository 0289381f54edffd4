#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"
#include "platform/input/OnScreenStick.h"
#include "platform/gl/GlMesh.h"
#include "platform/gl/GlShader.h"
#include "platform/gl/GlText.h"
#include "platform/gl/GlTexture.h"

namespace tp {

class Engine;
class SceneObject;
struct Texture;
class Image;
class Text;
enum class MeshShape;

// One camera's view for this frame, in pixels of the drawable.
struct CameraView {
  Mat4 view{1}, projection{1}, viewProjection{1};
  Vec3 position{0, 0, 0}, forward{1, 0, 0}, up{0, 1, 0};
  int x = 0, y = 0, width = 1, height = 1;
  bool clearColor = true;  // false: keep what earlier cameras drew
  bool clearDepth = true;
  Vec4 background{0, 0, 0, 1};
  uint32_t cullingMask = 0xFFFFFFFFu;
  float depth = 0;
  bool sea = true;                     // the main camera shows the scene's sea behind it; others their colour
  bool overInterface = false;          // drawn after the UI (Camera::drawOverInterface)
  const SceneObject* after = nullptr;  // ... right after this UI object (Camera::drawAfter)
  Vec4 planes[6];                      // view frustum, normals inwards (xyz unit length, w offset)
};

// Draws what the scene's render and UI components describe: every camera in depth order
// (backdrop, lit meshes, skinned characters, water surface, particles, polylines), then
// the UI canvases in screen space, then the on-screen stick.
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // With shadersLater the shaders' results are asked for at the first Draw (a failure is
  // logged then and nothing is drawn): a browser compiles them meanwhile.
  Status Init(bool gles, bool shadersLater = false);
  // After Init with shadersLater, once the shaders have had time to compile: has the GPU
  // set up every way the frames draw, so the first frame does not wait for it. The screen
  // shows `background` until the first frame.
  void PrepareFirstFrame(Vec3 background);
  void Draw(Engine& engine, int width, int height);

  void SetStick(std::optional<OnScreenStick> stick) { stick_ = stick; }

  // GL errors seen after any pass since Init; each names the pass.
  int GlErrorCount() const { return glErrors_; }
  const std::string& FirstGlError() const { return firstGlError_; }

  struct Stats {
    int cameras = 0, meshes = 0, skinned = 0, particles = 0, lines = 0, images = 0, texts = 0, widgets = 0;
    int backdrops = 0;      // views the scene's sea backdrop was drawn behind
    int draws = 0;          // GL draw calls of the frame
    int64_t triangles = 0;  // triangles those draws submitted
  };
  const Stats& LastStats() const { return stats_; }
  // Each text drawn in the last frame: its box on the screen (pixels, origin bottom-left) and
  // the glyph size it was drawn at, after any best fit.
  struct DrawnText {
    Vec2 min{0, 0}, max{0, 0};
    int pixelSize = 0;
  };
  const std::map<const Text*, DrawnText>& DrawnTexts() const { return drawnTexts_; }

 private:
  std::vector<CameraView> CollectCameras(Engine& engine, int width, int height);
  void BeginCamera(const CameraView& view);
  void DrawBackdrop(const CameraView& view, bool overlay);
  void SetSeaUniforms(GlShader& shader, const CameraView& view, bool sea);
  // The sprite program without the sea tint, through `viewProj`, sampling texture unit 0.
  void UseFlatSprites(const Mat4& viewProj, bool round = false);
  void DrawMeshes(Engine& engine, const CameraView& view, bool seeThrough);  // GlRendererScene.cpp
  void DrawSkinned(Engine& engine, const CameraView& view);                  // GlRendererScene.cpp
  void DrawParticles(Engine& engine, const CameraView& view);                // GlRendererEffects.cpp
  void DrawLines(Engine& engine, const CameraView& view);                    // GlRendererEffects.cpp
  void DrawUi(Engine& engine, int width, int height);                        // GlRendererUi.cpp
  void DrawCamera(Engine& engine, const CameraView& view);
  // The cameras drawn over the interface that have not been drawn yet this frame: each
  // goes in as the interface passes the object it is drawn after, or after all of it.
  void DrawOverInterface(Engine& engine, const SceneObject* after, int width, int height);
  void DrawStick(int width, int height);
  // UI pieces (GlRendererUi.cpp). `tint` is the widget state's colour (pressed, disabled).
  void DrawUiObject(SceneObject& o, Vec4 tint);
  void DrawUiImage(const Image& image, const Mat4& m, Vec2 size, Vec2 pivot, Vec4 tint);
  void DrawUiText(const Text& text, const Mat4& m, Vec2 size, Vec2 pivot, Vec4 tint);
  void DrawUiQuad(const Mat4& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Vec4 color);
  void DrawMesh(const GlMesh& mesh, const Mat4& model, const Vec4& color, const GlTexture* texture,
                const Vec4& uvRect = {0, 0, 1, 1});
  void Check(const char* pass);
  void ReadGlErrors(const char* when, const char* what);
  bool Visible(const SceneObject& o, const CameraView& view) const;
  // The shape's mesh to draw with `model` in this view: coarser when it covers few pixels,
  // none when it lies wholly outside the view.
  const GlMesh* MeshInView(MeshShape shape, const Mat4& model, const CameraView& view) const;

  // Textures made from image assets, uploaded once per asset (and dropped with it).
  const GlTexture* TextureFor(const std::shared_ptr<Texture>& texture);
  const GlMesh& Shape(MeshShape shape) const;

  bool gles_ = false;
  bool ready_ = false;
  bool shadersPending_ = false;
  Status FinishShaders();
  GlShader mesh_, sprite_;
  std::map<int, std::unique_ptr<GlMesh>> shapes_;
  // Coarser spheres and capsules for small ones on screen: [0] medium, [1] small.
  std::map<int, std::unique_ptr<GlMesh>> coarseShapes_[2];
  GlSpriteBatch batch_;
  GlTexture white_;
  GlText text_;
  struct TextureEntry {
    std::weak_ptr<Texture> source;
    std::unique_ptr<GlTexture> texture;
  };
  std::map<const Texture*, TextureEntry> textures_;
  GLuint emptyVao_ = 0;
  // This frame's sea, from the scene's SeaBackdrop (none: no backdrop and no tint).
  struct Sea {
    bool enabled = false;
    float surfaceHeight = 0;
    Vec3 shallow{0, 0, 0}, deep{0, 0, 0}, skyTop{0, 0, 0}, skyHorizon{0, 0, 0};
    float bandDistance = 0;
  };
  Sea sea_;
  std::optional<OnScreenStick> stick_;
  int glErrors_ = 0;
  uint64_t drawnFrames_ = 0;
  std::string firstGlError_;
  Stats stats_;
  float time_ = 0;
  float realTime_ = 0;
  // Where each text ended this frame (pixels), for the input field's caret.
  std::map<const Text*, std::pair<Vec2, float>> textEnds_;
  std::map<const Text*, DrawnText> drawnTexts_;
  std::vector<CameraView> overInterface_;  // this frame's, until drawn
  Engine* drawing_ = nullptr;              // the engine of the frame being drawn
  int drawWidth_ = 0, drawHeight_ = 0;
};

}  // namespace tp
