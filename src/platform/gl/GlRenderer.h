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
class Camera;
class Canvas;
class MeshRenderer;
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
  // Off: see-through sheets are drawn as they are, over what lies behind them (to compare).
  void SetFoldVeils(bool fold) { foldVeils_ = fold; }
  // Off: opaque closed shapes are drawn with their far side too (to compare).
  void SetCullHiddenFaces(bool cull) { cullHidden_ = cull; }
  // Off: the sky and sea are drawn under an opaque floor too (to compare).
  void SetTrimBackdrop(bool trim) { trimBackdrop_ = trim; }
  // Off: meshes without a texture sample a white one, as textured ones do, and each opaque
  // mesh is drawn on its own (to compare).
  void SetPlainMeshes(bool plain) { plainMeshes_ = plain; }
  // The versions of the round shapes (sphere, capsule, cone, cylinder), coarsest first, each
  // drawn while the radius of the shape's curve is under `upTo` pixels; beyond the last, the
  // full mesh. An outline of n segments strays r (1 - cos(pi / n)) from its curve, under half
  // a pixel up to each `upTo`. A ring (spheres and capsules) spans half the angle a segment
  // does, so from 20 segments half as many rings keep the outline as close; the coarser ones
  // keep more, as small parts that sit on each other's surface (a pupil on its iris) need
  // their depths.
  struct RoundLevel {
    float upTo;
    int segments, rings;
  };
  static constexpr RoundLevel kRoundLevels[] = {{6, 8, 6}, {14, 12, 8}, {26, 16, 10}, {40, 20, 10}, {58, 24, 12}};
  // The radius of a round shape's curve on screen, in pixels: half its largest scale (a
  // sphere's radius; a capsule's, cone's or cylinder's whatever its length), seen `w` away
  // (clip w) through `projection` over `height` pixels.
  static float RoundPixels(const Mat4& model, const Mat4& projection, float w, int height);
  // How far up from the bottom of a view an opaque plane ("plane" shape, 10 x 10 facing +y)
  // covers its whole width: the NDC y of that strip's top, or -1 where it covers no such strip.
  static float FloorCover(const Mat4& viewProjection, const Mat4& model);
  // The sun the lit meshes are drawn under.
  static inline const Vec3 kSunDirection = glm::normalize(Vec3{0.35f, -1.0f, -0.45f});

  // Resting frames (a menu nobody touches) are drawn into a picture kept between frames:
  // only what changed since the last one is drawn again (the waves along the waterline, a
  // creature that moves, a widget that changes), then the picture is copied to the screen.
  // The sea's slow light rays stand still meanwhile, and the waves run at `waveSpeed` of
  // game time. Off again, every frame is drawn whole.
  void SetResting(bool resting, float waveSpeed = 0.5f) {
    resting_ = resting;
    restWaveSpeed_ = waveSpeed;
  }
  struct RestStats {
    uint64_t frames = 0, whole = 0;  // resting frames, and those drawn whole
    int64_t pixels = 0;              // pixels drawn again over all resting frames
  };
  const RestStats& Resting() const { return restStats_; }
  // The last frame rested and found nothing changed but the waves.
  bool RestedOnlyWaves() const { return onlyWaves_; }
  // The window can show parts of its back buffer, which then keeps its picture between
  // frames (the backend presents RestingParts() instead of swapping): resting frames are
  // drawn there directly. Otherwise they go through a picture of their own, copied whole.
  void SetPresentParts(bool can) { presentParts_ = can; }
  // After a resting frame drawn in place: the parts of the screen to show (pixels, origin
  // bottom-left); empty when the frame is to be swapped as usual.
  struct ScreenPart {
    int x = 0, y = 0, width = 0, height = 0;
  };
  const std::vector<ScreenPart>& RestingParts() const { return restParts_; }
  // The window lost what it showed (exposed, resized): the next resting frame is drawn whole.
  void ForgetRestingPicture() { restValid_ = false; }

  // GL errors seen after any pass since Init; each names the pass.
  int GlErrorCount() const { return glErrors_; }
  const std::string& FirstGlError() const { return firstGlError_; }

  struct Stats {
    int cameras = 0, meshes = 0, skinned = 0, particles = 0, lines = 0, images = 0, texts = 0, widgets = 0;
    int backdrops = 0;      // views the scene's sea backdrop was drawn behind
    int veils = 0;          // see-through sheets folded into what lies behind them
    int trimmed = 0;        // views whose backdrop stopped at an opaque floor
    int untextured = 0;     // meshes drawn by a program that samples no texture, one by one
    int streamed = 0;       // ... and together with others (GlMeshStream)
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
  void CollectCameras(Engine& engine, int width, int height);  // into cameras_
  void BeginCamera(const CameraView& view);
  void DrawBackdrop(const CameraView& view, bool overlay);
  struct SeaUniforms;
  void SetSeaUniforms(GlShader& s, const SeaUniforms& u, const CameraView& v, bool sea);
  // A see-through sheet (MeshRenderer::veil) folded into this view (GlRendererVeil.cpp): not
  // drawn itself, what lies behind it takes on its colour as it is drawn, which spares a
  // software rasteriser a blended pass over most of the screen.
  struct Veil {
    const MeshRenderer* renderer = nullptr;  // none folded
    float alpha = 0;
    glm::mat3 ray{1};     // an NDC point (x, y, 1) to the sheet's (u, v, 1) over clip w
    glm::mat3 color{0};   // that to the sheet's colour there, times the same 1 / w
    Vec3 clipZ{0, 0, 0};  // and to the sheet's NDC depth there
    Vec3 edges[5];        // the NDC points (x, y, 1) with every dot product >= 0 see it
  };
  Veil veil_;
  bool foldVeils_ = true;
  std::vector<SpriteVertex> veilScratch_, veilPiece_[3];
  void FindVeil(const CameraView& view);  // into veil_
  struct MeshProgram;
  void SetVeilUniforms(MeshProgram& p);  // a veiled mesh program's
  // The backdrop's triangles (NDC) with the veil folded in.
  void FoldVeil(std::vector<SpriteVertex>& triangles);
  // The highest floor cover (FloorCover) among the opaque planes this view draws.
  float FloorLine(const CameraView& view) const;
  // Keeps the parts of the triangles above NDC y.
  void CutBelow(std::vector<SpriteVertex>& triangles, float y);
  // The sprite program without the sea tint, through `viewProj`, sampling texture unit 0.
  void UseFlatSprites(const Mat4& viewProj, bool round = false);
  void DrawMeshes(Engine& engine, const CameraView& view, bool seeThrough);  // GlRendererScene.cpp
  void DrawSkinned(Engine& engine, const CameraView& view);                  // GlRendererScene.cpp
  void CullBackFaces(const GlMesh& mesh, const Mat4& model);                 // for an opaque draw
  void NoCulling();
  int culling_ = 0;  // GL_CULL_FACE as last set: 0 off, 1 front (counter-clockwise), -1 back
  bool cullHidden_ = true;
  bool trimBackdrop_ = true;
  bool plainMeshes_ = true;
  void DrawParticles(Engine& engine, const CameraView& view);  // GlRendererEffects.cpp
  void DrawLines(Engine& engine, const CameraView& view);      // GlRendererEffects.cpp
  void DrawUi(Engine& engine, int width, int height);          // GlRendererUi.cpp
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
  // Resting frames (GlRendererRest.cpp).
  struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the end
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Add(const PixelRect& o);
    bool Meets(const PixelRect& o) const {
      return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    int64_t Area() const { return Empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
  };
  struct Footprint {
    const void* what = nullptr;  // a renderer, or null for an interface piece
    uint64_t hash = 0;
    PixelRect rect;
  };
  bool resting_ = false, restValid_ = false, presentParts_ = false, onlyWaves_ = false;
  std::vector<PixelRect> restRects_;  // this resting frame's parts to draw again
  std::vector<ScreenPart> restParts_;
  void AddDirty(const PixelRect& add);
  struct BackdropKey {
    uint64_t frame = 0;
    const CameraView* view = nullptr;
  };
  BackdropKey backdropKey_[2];                 // the backdrop, then the crest
  std::vector<SpriteVertex> backdropGrid_[2];  // this frame's triangles of each
  void DrawPasses(Engine& engine, int width, int height);
  GLuint restFbo_ = 0, restColor_ = 0, restDepth_ = 0;
  int restWidth_ = 0, restHeight_ = 0;
  uint64_t restViewHash_ = 0;
  std::vector<Footprint> restScene_, restSceneNow_, restUi_, restUiNow_;
  PixelRect restBand_;
  RestStats restStats_;
  // While drawing a resting frame: only this part of the screen, and interface pieces only
  // measured (uiMeasure_) or drawn where they meet it.
  bool clipping_ = false, uiMeasure_ = false;
  PixelRect clip_;
  const GlTexture* uiTexture_ = nullptr;
  double raysTime_ = 0, waveTime_ = 0, lastTime_ = 0;  // the sea's clocks (see Draw)
  float restWaveSpeed_ = 0.5f;
  bool BeginRestingFrame(Engine& engine, int width, int height);
  void EndRestingFrame(int width, int height);
  void FreeRestTarget();
  uint64_t ViewHash(int width, int height) const;
  void SceneFootprints(std::vector<Footprint>& out);
  PixelRect SphereRect(const CameraView& view, const Vec3& centre, float radius) const;
  PixelRect MeshRect(const CameraView& view, const GlMesh& mesh, const Mat4& model) const;
  PixelRect WaveBand(const CameraView& view);
  void ScissorAll(int width, int height);  // the whole screen, or the clip while resting
  void FlushUi();                          // an interface piece: drawn, skipped or measured
  // The waterline across the view (normalised y per column) and the crest's half height.
  static constexpr int kSeaColumns = 48;
  void WaterLine(const CameraView& view, float (&line)[kSeaColumns + 1]) const;
  float CrestThickness(const CameraView& view, const float (&line)[kSeaColumns + 1], int column) const;
  GlShader sprite_, flat_;
  // Uniform locations, found once per linked program.
  struct SeaUniforms {
    GlShader::UniformId waterY, sea, shallow, deep, cameraPos;
  };
  static SeaUniforms SeaUniformsOf(GlShader& s);
  struct VeilUniforms {
    GlShader::UniformId ray, color, clipZ, alpha;
  };
  struct MeshUniforms {
    GlShader::UniformId model, normalMatrix, color, uvRect, viewProj, lightDir, tex;
    SeaUniforms sea;
    VeilUniforms veil;
  };
  static MeshUniforms MeshUniformsOf(GlShader& s);
  struct MeshProgram {
    GlShader shader;
    MeshUniforms u;
  };
  // By [veiled][kind]: folding a see-through sheet in or not; and sampling a texture (0), not
  // (1: most meshes have none, and a software rasteriser pays for sampling on every fragment)
  // or drawing many meshes together without one (2: GlMeshStream). [0][0] is made before the
  // first frame, the others after it.
  MeshProgram meshes_[2][3];
  // What the current view draws with, by kind: until the later programs are ready, the
  // textured program draws plain meshes too and none are drawn together (nullptr). And the
  // program in use.
  MeshProgram* meshNow_[3] = {&meshes_[0][0], &meshes_[0][0], nullptr};
  MeshProgram* meshInUse_ = &meshes_[0][0];
  void UseMeshPrograms(bool veiled);
  int veiledState_ = 0;  // the programs made later: 0 not made, 1 compiling, 2 ready, -1 failed
  bool plainReady_ = false;
  void MakeLaterPrograms();
  struct SpriteUniforms {
    GlShader::UniformId viewProj, round, tex;
    SeaUniforms sea;
  } spriteU_;
  void LocateUniforms();
  std::map<int, std::unique_ptr<GlMesh>> shapes_;
  // The round shapes after kRoundLevels, by shape.
  std::map<int, std::vector<std::unique_ptr<GlMesh>>> roundShapes_;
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
  // Entries of texts not drawn in a frame are dropped at its end; the others keep their nodes,
  // so a frame of the same texts allocates nothing.
  std::map<const Text*, std::pair<Vec2, float>> textEnds_;
  std::map<const Text*, DrawnText> drawnTexts_;
  std::vector<CameraView> overInterface_;  // this frame's, until drawn
  Engine* drawing_ = nullptr;              // the engine of the frame being drawn
  int drawWidth_ = 0, drawHeight_ = 0;
  std::map<const Text*, uint64_t> textFrame_;  // the frame each text was last drawn in
  // Scratch kept between frames so a frame allocates nothing once warm.
  std::vector<CameraView> cameras_;
  std::vector<Camera*> cameraList_;
  std::vector<Canvas*> canvases_;
  struct MeshItem {
    MeshRenderer* renderer;
    const GlMesh* mesh;
    Mat4 model;
    float depth;
    uint32_t order;  // ties keep the renderers' order
  };
  std::vector<MeshItem> meshItems_;
  // Plain opaque meshes of a pass, gathered between the textured ones.
  GlMeshStream stream_;
  void FlushStream();
  // GlMeshStream::Add's `front` for the view: 0 where it is no perspective view.
  static float FrontSide(const CameraView& view);
  // Whether the mesh lies wholly inside the view (its bounds, in clip space).
  static bool WithinView(const CameraView& view, const GlMesh& mesh, const Mat4& model);
  std::vector<Vec3> linePoints_, lineSides_;
};

}  // namespace tp
