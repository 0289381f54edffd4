#include "platform/gl/GlMesh.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace tp {

GlMesh::~GlMesh() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlMesh::Upload(const MeshData& data) {
  data_ = data;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  count_ = static_cast<GLsizei>(data.indices.size());
  winding_ = GlShapes::Winding(data);
  radius_ = 0;
  boundsMin_ = boundsMax_ = data.vertices.empty() ? Vec3(0) : data.vertices.front().position;
  for (const MeshVertex& v : data.vertices) {
    radius_ = std::max(radius_, glm::length(v.position));
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
}

void GlMesh::Draw() const {
  if (!vao_ || count_ == 0) return;
  // Left bound: every user of vertex state binds its own array first, and the unbind was
  // one more call per draw.
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

GlMeshStream::~GlMeshStream() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlMeshStream::Add(const GlMesh& mesh, const Mat4& model, const Vec4& color, bool turn, bool bothSides,
                       const Vec3* eye, float front) {
  const MeshData& d = mesh.Data();
  // As the mesh program moves a normal: by the inverse transpose (it normalises them).
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
  world_.resize(d.vertices.size());
  for (size_t k = 0; k < d.vertices.size(); ++k) world_[k] = Vec3(model * Vec4(d.vertices[k].position, 1));
  constexpr uint32_t kNone = ~0u;
  for (int side = 0; side < (bothSides ? 2 : 1); ++side) {
    // A triangle turned round shows its other face (gl_FrontFacing), which the mesh program
    // lights by the reversed normal: reversing the normal too keeps its light.
    const bool reversed = turn != (side == 1);
    const float facing = reversed ? -1.0f : 1.0f;
    remap_.assign(d.vertices.size(), kNone);
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
      const uint32_t corner[3] = {d.indices[i], d.indices[reversed ? i + 2 : i + 1],
                                  d.indices[reversed ? i + 1 : i + 2]};
      if (eye) {
        // Only the plainly turned away go: those nearly edge-on are left to the rasteriser,
        // so that nothing it would draw is lost to rounding.
        const Vec3& a = world_[corner[0]];
        const Vec3 n = glm::cross(world_[corner[1]] - a, world_[corner[2]] - a);
        const Vec3 toEye = *eye - a;
        if (front * glm::dot(n, toEye) < -1e-3f * glm::length(n) * glm::length(toEye)) continue;
      }
      for (uint32_t c : corner) {
        if (remap_[c] == kNone) {
          remap_[c] = static_cast<uint32_t>(vertices_.size());
          vertices_.push_back({world_[c], normals * d.vertices[c].normal * facing, d.vertices[c].uv, color});
        }
        indices_.push_back(remap_[c]);
      }
    }
  }
}

void GlMeshStream::Flush() {
  if (indices_.empty()) return;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    auto attribute = [](GLuint at, GLint size, size_t offset) {
      glEnableVertexAttribArray(at);
      glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 4, offsetof(Vertex, color));
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage sized to what this draw sends, as the sprite batch does.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  vertices_.clear();
  indices_.clear();
}

GlSpriteBatch::~GlSpriteBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlSpriteBatch::AddQuad(const Vec3 (&c)[4], const Vec2 (&uv)[4], const Vec4& color) {
  SpriteVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {c[i], uv[i], color};
  AddTriangle(v[0], v[1], v[2]);
  AddTriangle(v[0], v[2], v[3]);
}

void GlSpriteBatch::AddQuad(const Vec3 (&c)[4], const Vec4& color) {
  AddQuad(c, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, color);
}

void GlSpriteBatch::AddTriangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

void GlSpriteBatch::Flush() {
  if (vertices_.empty()) return;
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage every time (orphaning): writing into a buffer that queued draws still read
  // would make the driver wait for them, which on software rasterisers serialises the frame.
  // Sized to this flush: most are one quad, and storage the size of the largest batch (the
  // sea) made each of them allocate megabytes in the driver.
  const size_t bytes = vertices_.size() * sizeof(SpriteVertex);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++drawCalls_;
  triangles_ += vertices_.size() / 3;
  glBindVertexArray(0);
  vertices_.clear();
}

}  // namespace tp
