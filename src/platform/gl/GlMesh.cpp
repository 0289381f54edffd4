#include "platform/gl/GlMesh.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>

namespace tp {

GlMesh::~GlMesh() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlMesh::Upload(const MeshData& data) {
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
