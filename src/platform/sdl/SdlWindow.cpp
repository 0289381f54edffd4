/*
 * Creates a window with an OpenGL ES 3.0 or desktop 3.3 core context, then measures and swaps it.
 * Open first closes what was open, so it can be called again, and each failure leaves both handles
 * null. Without a window the sizes read zero and Swap does nothing.
 */
#include "platform/sdl/SdlWindow.h"

#include <epoxy/gl.h>

#include "platform/sdl/RasterThreads.h"

namespace tp {

SdlWindow::~SdlWindow() { Close(); }

Status SdlWindow::Open(const SdlWindowOptions& o) {
  Close();
  gles_ = o.gles;
  // GL attributes are global to SDL and apply to windows and contexts created later, so old values
  // are cleared and the new ones set before SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  if (gles_) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // nothing draws with one
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) return Error{std::string("cannot open a window: ") + SDL_GetError()};
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // Copied before Close, whose SDL calls could replace the error text.
    std::string why = SDL_GetError();
    Close();
    return Error{std::string("cannot create an ") + (gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + why +
                 (gles_ ? "" : " (try --gles)")};
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Equal values mean a mismatch: true and true is ES wanted but desktop received, false and false
  // the reverse. The query needs the context to be current.
  if (gles_ == epoxy_is_desktop_gl()) {
    Close();
    return Error{gles_ ? "asked for OpenGL ES but got desktop OpenGL" : "asked for desktop OpenGL but got OpenGL ES"};
  }
  SpreadRasterThreads();
  // Without vsync the backend limits the frame rate itself.
  vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  return {};
}

void SdlWindow::Close() {
  // The context goes before its window, and the nulls below make a repeated Close, such as the
  // destructor's, do nothing.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

void SdlWindow::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindow::WindowSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void SdlWindow::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace tp
