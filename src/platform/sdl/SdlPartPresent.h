#pragma once
// Showing parts of a window's back buffer instead of swapping (X11 with GLX_MESA_copy_sub_buffer,
// which Mesa's drivers have). The back buffer then keeps its whole picture between frames.
// Apart from the backend because the X11 headers' macros clash with the engine's names.
#include <SDL2/SDL.h>

namespace tp {

// The X11 display to show parts with, for the window's current GL context; null when the
// window cannot (another video driver, EGL, no such extension). `drawable` receives the GLX drawable.
void* FindPartPresenter(SDL_Window* window, unsigned long& drawable);
// Copies the rectangle (pixels, origin bottom-left) of the back buffer to the window.
void PresentPart(void* display, unsigned long drawable, int x, int y, int width, int height);

}  // namespace tp
