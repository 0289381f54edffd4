#pragma once
#include "platform/sdl/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/MathTypes.h"
#include "platform/core/Result.h"

namespace tp {

// A linked GLSL program. Sources are written once for both GL 3.3 core and GLES 3.0: only
// the version header and the default precision line differ, and Compile adds them.
class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // The header that makes a body compile for the context: "#version 330 core" or
  // "#version 300 es" plus precision.
  static std::string Header(bool gles);

  Status Compile(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles);
  void Use() const { glUseProgram(program_); }
  GLuint Program() const { return program_; }

  GLint Uniform(const char* name);
  void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
  void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
  void Set(const char* name, const Vec2& v) { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, const Vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, const Vec4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const Mat4& m);
  void SetArray(const char* name, const Mat4* m, int count);

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace tp
