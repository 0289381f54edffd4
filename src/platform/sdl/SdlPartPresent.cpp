/*
 * Shows a rectangle of the back buffer without a swap: FindPartPresenter yields the display and
 * GLX drawable that PresentPart takes, and a build without SDL's X11 driver gets null and a no-op.
 */
#include "platform/sdl/SdlPartPresent.h"

#include <SDL2/SDL_syswm.h>
#include <epoxy/gl.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <epoxy/glx.h>
#endif

namespace tp {

void* FindPartPresenter(SDL_Window* window, unsigned long& drawable) {
  drawable = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads this version first and fails if it is not filled in.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = info.info.x11.display;
  // With an EGL context GLX has nothing current, so the window is turned down here.
  if (!display || !glXGetCurrentContext() || !glXGetCurrentDrawable()) return nullptr;
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer")) return nullptr;
  drawable = glXGetCurrentDrawable();
  return display;
#else
  (void)window;
  return nullptr;
#endif
}

void PresentPart(void* display, unsigned long drawable, int x, int y, int width, int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  glXCopySubBufferMESA(static_cast<Display*>(display), static_cast<GLXDrawable>(drawable), x, y, width, height);
#else
  (void)display;
  (void)drawable;
  (void)x;
  (void)y;
  (void)width;
  (void)height;
#endif
}

}  // namespace tp
