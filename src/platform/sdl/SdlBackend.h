#pragma once
// The desktop backend: SDL2 window, OpenGL renderer, SDL_mixer audio, real input.
