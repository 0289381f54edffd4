#pragma once
#include <SDL2/SDL.h>

#include <string>

#include "platform/core/Result.h"

namespace tp {

struct SdlWindowOptions {
  std::string title = "Tidepath";
  int width = 540;  // points; phone-shaped portrait by default
  int height = 960;
  bool gles = false;  // OpenGL ES 3.0 instead of desktop GL 3.3 core
  bool vsync = true;
  bool hidden = false;  // the backend draws nothing until it is shown
};

// The window and its GL context. SDL's video subsystem must be initialised first.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  Status Open(const SdlWindowOptions& options);
  void Close();

  SDL_Window* Handle() const { return window_; }
  bool IsGles() const { return gles_; }
  bool HasVsync() const { return vsync_; }
  // The viewport: pixels, which on high-DPI screens is more than the window's points.
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool vsync_ = false;
};

}  // namespace tp
