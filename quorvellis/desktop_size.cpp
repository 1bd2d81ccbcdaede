/*
 * Asks SDL for the size of display 0 and keeps the answer in a function-local static; the fallback
 * is stored too, so its non-negative width stops further queries.
 */
#include "quorvellis/desktop_size.hpp"

#include <SDL.h>

#include "util/log_format.hpp"

namespace corvane::quorvellis {

vector2<int> desktop_size_cache::get() {
  if (cached.x < 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      cached = {mode.w, mode.h};
    } else {
      error_log("Error getting desktop display mode: %s", SDL_GetError());
      cached = {640, 480};
    }
  }
  return cached;
}

vector2<int> get_desktop_size() {
  static desktop_size_cache cache;
  return cache.get();
}

}  // namespace corvane::quorvellis
