// The window surface the software driver draws into, kept in the window's
// own memory: left to itself SDL backs it with a texture of an OpenGL
// renderer, which loads OpenGL and its worker threads into a driver meant to
// run without them.
#pragma once

#include <SDL.h>

namespace corvane::quorvellis {

using window_surface_getter = SDL_Surface* (*)(SDL_Window*);

// `get(window)` with SDL's framebuffer-acceleration hint at "0"; the hint's
// earlier value (or its absence) is back afterwards, so windows other
// drivers make later are not affected. A value the player set in the
// environment wins, as SDL's hints always let it.
SDL_Surface* unaccelerated_window_surface(SDL_Window* window, window_surface_getter get = SDL_GetWindowSurface);

}  // namespace corvane::quorvellis
