#pragma once
#include "platform/gl/GlApi.h"

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/gl/GlShapes.h"

namespace tp {

// A static triangle mesh on the GPU: position (0), normal (1), uv (2).
class GlMesh {
 public:
  GlMesh() = default;
  explicit GlMesh(const MeshData& data) { Upload(data); }
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Upload(const MeshData& data);
  void Draw() const;
  GLsizei Triangles() const { return count_ / 3; }
  // Distance of the farthest vertex from the mesh's origin (culling bounds).
  float Radius() const { return radius_; }
  // The box around its vertices, in the mesh's own space.
  const Vec3& BoundsMin() const { return boundsMin_; }
  const Vec3& BoundsMax() const { return boundsMax_; }
  // Corner k (0-7) of that box: bit 0 picks x, bit 1 y, bit 2 z (set: the maximum).
  Vec3 BoundsCorner(int k) const {
    return {(k & 1) ? boundsMax_.x : boundsMin_.x, (k & 2) ? boundsMax_.y : boundsMin_.y,
            (k & 4) ? boundsMax_.z : boundsMin_.z};
  }
  // GlShapes::Winding of what was uploaded: which faces an opaque draw may leave out.
  int Winding() const { return winding_; }
  // What was uploaded, kept for drawing it among others (GlMeshStream).
  const MeshData& Data() const { return data_; }

 private:
  MeshData data_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
  float radius_ = 0;
  Vec3 boundsMin_{0, 0, 0}, boundsMax_{0, 0, 0};
  int winding_ = 0;
};

// Meshes moved into world space on the CPU and drawn in one call: a software rasteriser pays
// more for each draw call than for the vertices of a small mesh. Position (0), normal (1),
// uv (2) and the mesh's colour (3).
class GlMeshStream {
 public:
  GlMeshStream() = default;
  ~GlMeshStream();
  GlMeshStream(const GlMeshStream&) = delete;
  GlMeshStream& operator=(const GlMeshStream&) = delete;

  // `turn` reverses each triangle; `bothSides` adds each one again reversed, with its normal
  // reversed too, so a pass that leaves out faces turned away still shows an open shape from
  // behind. With an `eye` (a perspective view's) the triangles plainly turned away from it
  // are left out here, and the vertices only they use: the rasteriser would shade those
  // vertices and then drop the triangles. `front`: +1 where the screen shows a triangle
  // counter-clockwise (its front) when its right-hand normal points to the eye, -1 where
  // the view turns that round.
  void Add(const GlMesh& mesh, const Mat4& model, const Vec4& color, bool turn, bool bothSides,
           const Vec3* eye = nullptr, float front = 1);
  bool Empty() const { return indices_.empty(); }
  GLsizei Triangles() const { return static_cast<GLsizei>(indices_.size() / 3); }
  // Uploads and draws what was added, then forgets it.
  void Flush();

 private:
  struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec4 color;
  };
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Vec3> world_;      // the mesh being added, in world space
  std::vector<uint32_t> remap_;  // its vertices' places in `vertices_`
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

// Vertices of sprites, particles, ribbons and UI: position (0), uv (1), colour (2).
struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

// A stream of sprite triangles rebuilt every time it is drawn.
class GlSpriteBatch {
 public:
  GlSpriteBatch() = default;
  ~GlSpriteBatch();
  GlSpriteBatch(const GlSpriteBatch&) = delete;
  GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;

  // Corners in order bottom-left, bottom-right, top-right, top-left.
  void AddQuad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], const Vec4& color);
  void AddQuad(const Vec3 (&corners)[4], const Vec4& color);
  void AddTriangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c);
  bool Empty() const { return vertices_.empty(); }
  const std::vector<SpriteVertex>& Vertices() const { return vertices_; }
  void Clear() { vertices_.clear(); }
  // Uploads and draws what was added, then clears.
  void Flush();
  // Draw calls and triangles since the batch was made (the renderer's frame statistics).
  uint64_t DrawCalls() const { return drawCalls_; }
  uint64_t TrianglesDrawn() const { return triangles_; }

 private:
  std::vector<SpriteVertex> vertices_;
  uint64_t drawCalls_ = 0, triangles_ = 0;
  GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace tp
