#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Ray.h"

namespace tp {

enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

// A view into the scene. It looks along its object's +z (forward) with +y up and +x to the
// right of the picture; the object's scale is ignored. Screen points are pixels of the
// engine's screen (Devices::screen) with the origin at the bottom-left corner.
//
// Matrices for the renderer: ViewMatrix() maps world space to the camera's space (left-
// handed: x right, y up, +z the viewing direction). ProjectionMatrix() maps that space to
// OpenGL clip space (x right, y up, depth -1 at the near plane to +1 at the far plane,
// w = view z), so ProjectionMatrix() * ViewMatrix() needs no handedness fix-up.
class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view's height in world units
  // A viewport narrower than this (width / height) keeps this aspect's width in view and
  // shows more above and below instead, so a tall phone does not crop the scene's sides.
  // 0: the field of view (or size) holds, whatever the width.
  float minAspect = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0;  // drawing order: higher draws later, on top
  LayerMask cullingMask;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Vec4 rect{0, 0, 1, 1};  // viewport: x, y, width, height as fractions of the screen
  bool isMain = false;
  // Drawn after the interface, inside its rect: a preview window in an opaque screen.
  bool drawOverInterface = false;
  // With drawOverInterface: drawn right after this interface object and what it holds, so
  // what the interface draws later (a dialog over the screen) lies over the picture. Empty,
  // or not drawn this frame: after the whole interface.
  Handle<SceneObject> drawAfter;

  static void Register();  // the field table

  // The enabled camera tagged main with the highest depth (the first made among equals);
  // without any tagged one, the first enabled camera; null when none is enabled.
  static Camera* Main();
  // Enabled cameras in drawing order: by depth, then by creation.
  static std::vector<Camera*> AllCameras();

  // The viewport in pixels (x, y, width, height), clipped to the screen.
  Vec4 PixelRect() const;
  float Aspect() const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  // Pixels (x, y) and, in z, the distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The point at distance `screen.z` in front of the camera under the pixel (x, y).
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // A ray from the near plane through the pixel; its direction is unit length.
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen)); }

  void OnEnable() final;
  void OnDisable() final;
  ~Camera() override;

 private:
  // Normalized device x, y (-1..1 across the viewport) of a pixel.
  Vec2 ToNdc(const Vec2& screen) const;
  // The camera-space point at depth z under the normalized device point.
  Vec3 ViewPoint(const Vec2& ndc, float z) const;
  // Half the view's height: at distance 1 (perspective) or in world units (orthographic),
  // widened where the viewport is narrower than minAspect.
  float HalfHeight(float aspect) const;

  uint64_t sequence_ = NextSequence();
  static uint64_t NextSequence();
};

}  // namespace tp
