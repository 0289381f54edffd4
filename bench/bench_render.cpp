// The render frame of a level in play (engine step, draw, swap) beside a synthetic scene drawn
// by raw GL in the same window and context with the same number of draw calls and triangles,
// at 1280x720 without vsync or frame limiter. Needs a display (run under Xvfb); skips without one.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "BenchReport.h"
#include "app/App.h"
#include "app/Autoplay.h"
#include "app/Registration.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/UserProfile.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kLevel = 8;  // a shark and a kraken on screen
constexpr int kFramesPerRepetition = 120;

// ---- raw GL draw counting, to check the renderer's own statistics -------------------------

long g_rawDraws = 0;
long long g_rawTriangles = 0;
PFNGLDRAWARRAYSPROC g_drawArrays = nullptr;
PFNGLDRAWELEMENTSPROC g_drawElements = nullptr;

void APIENTRY CountingDrawArrays(GLenum mode, GLint first, GLsizei count) {
  ++g_rawDraws;
  if (mode == GL_TRIANGLES) g_rawTriangles += count / 3;
  g_drawArrays(mode, first, count);
}
void APIENTRY CountingDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  ++g_rawDraws;
  if (mode == GL_TRIANGLES) g_rawTriangles += count / 3;
  g_drawElements(mode, count, type, indices);
}

// ---- the synthetic scene ------------------------------------------------------------------

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
uniform vec2 uOffset;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = vec4(aPos + uOffset, 0.5, 1.0); }
)";
const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// `draws` draw calls sharing `triangles` triangles, in layers, an opaque one and blended ones
// over it (a level's backdrop and meshes, then its water, particles and UI), that together
// cover `coverage` screens: the fragments the level frame drew, counted. Two layers, or as
// many as it takes for each to cover at most the screen.
class SyntheticScene {
 public:
  bool Build(int draws, long long triangles, double coverage, std::string& problem) {
    program_ = Link(problem);
    if (!program_) return false;
    offset_ = glGetUniformLocation(program_, "uOffset");
    struct V {
      float x, y, r, g, b, a;
    };
    std::vector<V> vertices;
    const int layers = draws >= 2 ? std::min(draws, std::max(2, static_cast<int>(std::ceil(coverage - 1e-9)))) : 1;
    for (int layer = 0; layer < layers; ++layer) {
      const int n = draws / layers + (layer < draws % layers ? 1 : 0);
      const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * 16.0 / 9.0))));
      const int rows = (n + cols - 1) / cols;
      // Each layer covers its share of the level's coverage: its tiles are that much of their height.
      // The last row's tiles are wider, so the tiles of a layer fill the screen exactly.
      const float th = 2.0f / static_cast<float>(rows);
      const float fill = static_cast<float>(std::clamp(coverage / layers, 0.0, 1.0));
      const float alpha = layer == 0 ? 1.0f : 0.5f;
      for (int i = 0; i < n; ++i) {
        const int index = static_cast<int>(ranges_.size());
        const long long count = triangles / draws + (index < triangles % draws ? 1 : 0);
        const int row = i / cols, inRow = row == rows - 1 ? n - cols * (rows - 1) : cols;
        const float tw = 2.0f / static_cast<float>(inRow);
        const float x0 = -1 + tw * static_cast<float>(i % cols), y0 = -1 + th * static_cast<float>(row);
        // Thin quads side by side across the tile; an odd count ends in half a quad.
        const long long quads = std::max(1LL, (count + 1) / 2);
        const float r = static_cast<float>(i % 7) / 7, g = static_cast<float>(i % 5) / 5;
        const size_t first = vertices.size();
        for (long long q = 0; q < quads; ++q) {
          const float xa = x0 + tw * static_cast<float>(q) / static_cast<float>(quads);
          const float xb = x0 + tw * static_cast<float>(q + 1) / static_cast<float>(quads);
          const float y1 = y0 + th * fill;
          vertices.push_back({xa, y0, r, g, 0.6f, alpha});
          vertices.push_back({xb, y0, r, g, 0.6f, alpha});
          vertices.push_back({xb, y1, r, g, 0.6f, alpha});
          if (2 * q + 1 < count) {
            vertices.push_back({xa, y0, r, g, 0.6f, alpha});
            vertices.push_back({xb, y1, r, g, 0.6f, alpha});
            vertices.push_back({xa, y1, r, g, 0.6f, alpha});
          }
        }
        if (count == 0) vertices.resize(first);
        ranges_.push_back({static_cast<GLint>(first), static_cast<GLsizei>(vertices.size() - first), layer});
      }
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
  }

  void Draw() {
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.1f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glBindVertexArray(vao_);
    int layer = 0;
    glDisable(GL_BLEND);
    for (const Range& r : ranges_) {
      if (r.layer != layer) {
        layer = r.layer;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
      // One uniform change per draw, as a model matrix would be.
      glUniform2f(offset_, 0.0f, 0.0f);
      glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glBindVertexArray(0);
    glUseProgram(0);
  }

  ~SyntheticScene() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
  }

 private:
  struct Range {
    GLint first;
    GLsizei count;
    int layer;
  };
  static GLuint Compile(GLenum kind, const char* source, std::string& problem) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[512] = {};
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      problem = std::string("synthetic shader: ") + log;
      glDeleteShader(s);
      return 0;
    }
    return s;
  }
  static GLuint Link(std::string& problem) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, problem),
           fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragment, problem) : 0;
    if (!fs) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      problem = "synthetic shader: link failed";
      glDeleteProgram(p);
      return 0;
    }
    return p;
  }

  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint offset_ = -1;
  std::vector<Range> ranges_;
};

// ---- the level in play --------------------------------------------------------------------

struct TempFolder {
  std::string path;
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tidepath-bench-render-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

struct World {
  TempFolder data;
  tp::Engine engine{std::make_shared<tp::AssetDatabase>()};
  std::unique_ptr<tp::SdlBackend> backend;
  std::unique_ptr<tp::Autoplay> play;
  SyntheticScene synthetic;
  bool started = false;
  int draws = 0;
  long long triangles = 0;
  double coverage = 0, syntheticCoverage = 0;  // fragments drawn per frame, in screens
  int minDraws = 1 << 30, maxDraws = 0;        // over the timed level frames

  ~World() {
    play.reset();
    engine.DestroyAllImmediate();
  }
};
World* g_world = nullptr;

// Opens the window, loads the main scene and plays the level's demo solution until the level
// is in play and its intro is over. Returns an empty string or why it could not.
std::string SetUp(World& w, bool& noDisplay) {
  tp::UserProfile::ResetClassMembers();
  if (w.data.path.empty()) return "cannot make a temporary data folder";
  tp::SdlBackendOptions o;
  o.window.width = kWidth;
  o.window.height = kHeight;
  o.window.vsync = false;
  o.limitFrameRate = false;
  o.pauseOnFocusLoss = false;
  o.desktopServices = false;
  // Every frame advances the same game time, so both runs see the same stretch of the level.
  o.fixedStep = 1.0f / 60.0f;
  o.dataDir = w.data.path;
  w.backend = std::make_unique<tp::SdlBackend>(w.engine, o);
  if (tp::Status s = w.backend->Open(); !s) {
    noDisplay = true;
    return s.ErrorMessage();
  }
  int dw = 0, dh = 0;
  w.backend->Window().DrawableSize(dw, dh);
  if (dw != kWidth || dh != kHeight)
    return "the window is " + std::to_string(dw) + "x" + std::to_string(dh) + ", not 1280x720";
  w.engine.Assets().SetRoot(tp::App::FindAssetsRoot());
  tp::RegisterAllTypes();
  tp::Result<tp::SceneObject*> scene = tp::Prefabs::Instantiate("Scenes/Main");
  if (!scene) return scene.ErrorMessage();
  w.play = std::make_unique<tp::Autoplay>(w.engine, kLevel);
  w.play->advanceProfile = true;
  w.play->onLine = [&w](const std::string& line) {
    if (line.find("level start:") != std::string::npos) w.started = true;
  };
  for (int i = 0; i < 60 * 30 && !w.started; ++i) {
    if (!w.play->Observe()) break;
    w.backend->Frame();
  }
  if (!w.started) {
    const auto& lines = w.play->Report().lines;
    return "level " + std::to_string(kLevel) + " did not start" + (lines.empty() ? "" : ": " + lines.back());
  }
  // A second of play: the camera has settled and the swimmer is on its way.
  for (int i = 0; i < 60; ++i) {
    w.play->Observe();
    w.backend->Frame();
  }
  glFinish();

  // One level frame counted twice: by the renderer and at the GL entry points.
  // and its fragments counted by an occlusion query (clears draw none).
  GLuint query = 0;
  glGenQueries(1, &query);
  g_drawArrays = epoxy_glDrawArrays;
  g_drawElements = epoxy_glDrawElements;
  epoxy_glDrawArrays = CountingDrawArrays;
  epoxy_glDrawElements = CountingDrawElements;
  w.play->Observe();
  glBeginQuery(GL_SAMPLES_PASSED, query);
  w.backend->Frame();
  glEndQuery(GL_SAMPLES_PASSED);
  epoxy_glDrawArrays = g_drawArrays;
  epoxy_glDrawElements = g_drawElements;
  GLuint samples = 0;
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
  w.coverage = static_cast<double>(samples) / (kWidth * kHeight);
  const tp::GlRenderer::Stats& st = w.backend->Renderer().LastStats();
  w.draws = st.draws;
  w.triangles = st.triangles;
  if (st.draws != g_rawDraws || st.triangles != g_rawTriangles)
    return "renderer statistics (" + std::to_string(st.draws) + " draws, " + std::to_string(st.triangles) +
           " triangles) differ from the GL calls made (" + std::to_string(g_rawDraws) + ", " +
           std::to_string(g_rawTriangles) + ")";
  std::string problem;
  if (!w.synthetic.Build(w.draws, w.triangles, w.coverage, problem))
    return problem.empty() ? "synthetic scene: GL error" : problem;
  glBeginQuery(GL_SAMPLES_PASSED, query);
  w.synthetic.Draw();
  glEndQuery(GL_SAMPLES_PASSED);
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
  w.syntheticCoverage = static_cast<double>(samples) / (kWidth * kHeight);
  glDeleteQueries(1, &query);
  if (std::abs(w.syntheticCoverage - w.coverage) > 0.05 * w.coverage + 0.01)
    return "the synthetic scene covers " + std::to_string(w.syntheticCoverage) + " screens, the level " +
           std::to_string(w.coverage);
  return "";
}

void BM_LevelFrame(benchmark::State& state) {
  World& w = *g_world;
  for (auto _ : state) {
    w.play->Observe();
    w.backend->Frame();
    glFinish();
    const int d = w.backend->Renderer().LastStats().draws;
    w.minDraws = std::min(w.minDraws, d);
    w.maxDraws = std::max(w.maxDraws, d);
  }
  if (w.play->Done()) state.SkipWithError("the level ended while it was timed");
}

void BM_SyntheticFrame(benchmark::State& state) {
  World& w = *g_world;
  SDL_Window* window = w.backend->Window().Handle();
  for (auto _ : state) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    w.synthetic.Draw();
    SDL_GL_SwapWindow(window);
    glFinish();
  }
}

// Clear and swap only: the floor the display path sets under any frame.
void BM_ClearFrame(benchmark::State& state) {
  SDL_Window* window = g_world->backend->Window().Handle();
  for (auto _ : state) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.1f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
  }
}

BENCHMARK(BM_LevelFrame)->Iterations(kFramesPerRepetition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticFrame)->Iterations(kFramesPerRepetition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearFrame)->Iterations(kFramesPerRepetition)->Unit(benchmark::kMillisecond);

const char* kRatioGoal = "level frame / synthetic frame, same draws and triangles, 1280x720";
const char* kFpsGoal = "level frames per second (median), 1280x720";

}  // namespace

int main(int argc, char** argv) {
  auto skip = [](const std::string& why) {
    std::printf("skipped: %s (run under Xvfb: xvfb-run -a scripts/bench.sh)\n", why.c_str());
    std::fprintf(stderr, "SKIP\t%s\t-\t<= 1.5x\tskipped: no display\n", kRatioGoal);
    std::fprintf(stderr, "SKIP\t%s\t-\t>= 60\tskipped: no display\n", kFpsGoal);
    return 0;
  };
  if (std::string why = tp::SdlBackend::NoDisplayReason(); !why.empty()) return skip(why);
  tp::Log::SetSink([](tp::LogLevel, std::string_view) {});
  World world;
  bool noDisplay = false;
  if (std::string problem = SetUp(world, noDisplay); !problem.empty()) {
    if (noDisplay) return skip(problem);
    std::fprintf(stderr, "bench_render: %s\n", problem.c_str());
    return 1;
  }
  g_world = &world;
  const unsigned cores = std::thread::hardware_concurrency();
  std::printf("level %d frame: %d draw calls, %lld triangles; %u cores; GL renderer %s\n", kLevel, world.draws,
              world.triangles, cores, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  const int status = tp::bench::Run(argc, argv, [&](const tp::bench::MedianCollector& m) {
    const double level = m.Median("BM_LevelFrame"), synthetic = m.Median("BM_SyntheticFrame");
    const double ratio = level / synthetic, fps = 1000.0 / level;
    const bool applies = cores >= 8;
    return std::vector<tp::bench::Goal>{
        {kRatioGoal, ratio, "<= 1.5x", ratio <= 1.5},
        {kFpsGoal, fps, applies ? ">= 60" : ">= 60 (8+ cores)", !applies || fps >= 60},
        {"synthetic frames per second (median, for reference)", 1000.0 / synthetic, "(info)", true},
        {"clear-and-swap frames per second (median, for reference)", 1000.0 / m.Median("BM_ClearFrame"), "(info)",
         true},
        {"draw calls in the counted level frame (for reference)", static_cast<double>(world.draws), "(info)", true},
        {"triangles in the counted level frame (for reference)", static_cast<double>(world.triangles), "(info)", true},
        {"screens of fragments, level frame (synthetic matches within 5%)", world.coverage, "(info)", true},
        {"cores (the fps goal applies on 8 or more)", static_cast<double>(cores), "(info)", true},
    };
  });
  std::printf("level draw calls over the timed frames: %d to %d\n", world.minDraws, world.maxDraws);
  return status;
}
