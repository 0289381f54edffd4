#pragma once
#include "platform/gl/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
  // Compile in two halves: Start sends the sources and the link; Finish asks how they went.
  // A browser's GL compiles in another process and answers a status question only once it
  // is done, so work done between the two runs beside the compile.
  void Start(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles);
  Status Finish();
  void Use() const { glUseProgram(program_); }
  GLuint Program() const { return program_; }

  GLint Uniform(const char* name);
  // A uniform found once, after the program is linked, and then set without a lookup by
  // name (a draw sets several). Linking again forgets them: find them again after Finish.
  struct UniformId {
    int slot = -1;
  };
  UniformId Locate(const char* name);
  // Each value is sent only when it differs from the one the program already holds: a
  // browser's GL call crosses to another process, and most draws repeat most uniforms.
  void Set(UniformId u, float v) {
    Send(u, &v, 1, [](GLint l, const float* f) { glUniform1f(l, f[0]); });
  }
  void Set(UniformId u, int v);
  void Set(UniformId u, const Vec2& v);
  void Set(UniformId u, const Vec3& v);
  void Set(UniformId u, const Vec4& v);
  void Set(UniformId u, const Mat4& m);
  void Set(UniformId u, const glm::mat3& m);
  // By name: found on each call.
  template <class T>
  void Set(const char* name, const T& v) {
    Set(Locate(name), v);
  }
  void SetArray(const char* name, const Mat4* m, int count);

 private:
  struct Slot {
    GLint location = -1;
    int size = 0;  // floats held in `value`; 0 until first sent
    float value[16] = {};
  };
  void Send(UniformId u, const float* v, int n, void (*upload)(GLint, const float*));

  GLuint program_ = 0;
  std::string name_;
  GLuint vs_ = 0, fs_ = 0, linking_ = 0;           // between Start and Finish
  std::unordered_map<std::string, int> uniforms_;  // name to slot
  std::vector<Slot> slots_;
};

}  // namespace tp
