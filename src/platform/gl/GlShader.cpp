#include "platform/gl/GlShader.h"

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace tp {

namespace {
GLuint StartStage(GLenum stage, const std::string& source) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

Status CheckStage(GLuint s, GLenum stage, std::string_view name) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return {};
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
  glGetShaderInfoLog(s, len, nullptr, log.data());
  return Error{std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data()};
}
}  // namespace

GlShader::~GlShader() {
  if (linking_) {
    glDeleteShader(vs_);
    glDeleteShader(fs_);
    glDeleteProgram(linking_);
  }
  if (program_) glDeleteProgram(program_);
}

std::string GlShader::Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

Status GlShader::Compile(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles) {
  Start(name, vertexBody, fragmentBody, gles);
  return Finish();
}

void GlShader::Start(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles) {
  if (linking_) (void)Finish();
  name_ = std::string(name);
  std::string header = Header(gles);
  vs_ = StartStage(GL_VERTEX_SHADER, header + std::string(vertexBody));
  fs_ = StartStage(GL_FRAGMENT_SHADER, header + std::string(fragmentBody));
  linking_ = glCreateProgram();
  glAttachShader(linking_, vs_);
  glAttachShader(linking_, fs_);
  glLinkProgram(linking_);
}

Status GlShader::Finish() {
  if (!linking_) return {};
  const GLuint p = linking_;
  linking_ = 0;
  Status s = CheckStage(vs_, GL_VERTEX_SHADER, name_);
  if (s) s = CheckStage(fs_, GL_FRAGMENT_SHADER, name_);
  glDeleteShader(vs_);
  glDeleteShader(fs_);
  vs_ = fs_ = 0;
  if (s) {
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(p, sizeof log, nullptr, log);
      s = Error{name_ + " shader link: " + log};
    }
  }
  if (!s) {
    glDeleteProgram(p);
    return s;
  }
  if (program_) glDeleteProgram(program_);
  program_ = p;
  uniforms_.clear();
  slots_.clear();
  return {};
}

GlShader::UniformId GlShader::Locate(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return {it->second};
  Slot slot;
  slot.location = program_ ? glGetUniformLocation(program_, name) : -1;
  slots_.push_back(slot);
  const int index = static_cast<int>(slots_.size() - 1);
  uniforms_.emplace(name, index);
  return {index};
}

GLint GlShader::Uniform(const char* name) { return slots_[static_cast<size_t>(Locate(name).slot)].location; }

void GlShader::Send(UniformId u, const float* v, int n, void (*upload)(GLint, const float*)) {
  if (u.slot < 0 || static_cast<size_t>(u.slot) >= slots_.size()) return;
  Slot& s = slots_[static_cast<size_t>(u.slot)];
  if (s.location < 0) return;
  if (s.size == n && std::memcmp(s.value, v, sizeof(float) * static_cast<size_t>(n)) == 0) return;
  s.size = n;
  std::memcpy(s.value, v, sizeof(float) * static_cast<size_t>(n));
  upload(s.location, v);
}

void GlShader::Set(UniformId u, int v) {
  // Kept as its bit pattern: only compared, never read back as a float.
  float f;
  static_assert(sizeof f == sizeof v);
  std::memcpy(&f, &v, sizeof f);
  Send(u, &f, 1, [](GLint l, const float* p) {
    int i;
    std::memcpy(&i, p, sizeof i);
    glUniform1i(l, i);
  });
}

void GlShader::Set(UniformId u, const Vec2& v) {
  Send(u, glm::value_ptr(v), 2, [](GLint l, const float* f) { glUniform2f(l, f[0], f[1]); });
}

void GlShader::Set(UniformId u, const Vec3& v) {
  Send(u, glm::value_ptr(v), 3, [](GLint l, const float* f) { glUniform3f(l, f[0], f[1], f[2]); });
}

void GlShader::Set(UniformId u, const Vec4& v) {
  Send(u, glm::value_ptr(v), 4, [](GLint l, const float* f) { glUniform4f(l, f[0], f[1], f[2], f[3]); });
}

void GlShader::Set(UniformId u, const Mat4& m) {
  Send(u, glm::value_ptr(m), 16, [](GLint l, const float* f) { glUniformMatrix4fv(l, 1, GL_FALSE, f); });
}

void GlShader::Set(UniformId u, const glm::mat3& m) {
  Send(u, glm::value_ptr(m), 9, [](GLint l, const float* f) { glUniformMatrix3fv(l, 1, GL_FALSE, f); });
}

void GlShader::SetArray(const char* name, const Mat4* m, int count) {
  // Arrays (bone palettes) change every frame: sent as they are.
  if (count > 0) glUniformMatrix4fv(Uniform(name), count, GL_FALSE, glm::value_ptr(m[0]));
}

}  // namespace tp
