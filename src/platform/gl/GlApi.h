#pragma once
// OpenGL entry points: libepoxy on the desktop (GL 3.3 or GLES 3.0), the browser's WebGL 2
// (GLES 3.0) under emscripten.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
