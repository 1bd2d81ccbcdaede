/*
 * Chooses on attach where a frame is drawn, and on present blits the shadow, if there is one, to
 * the window surface.
 */
#include "quorvellis/sw_frame_surface.hpp"

#include <utility>

namespace corvane::quorvellis {

sw_frame_surface::~sw_frame_surface() { detach(); }

bool sw_frame_surface::has_raster_layout(const SDL_Surface& surface) {
  const Uint32 format = surface.format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool sw_frame_surface::attach(SDL_Surface* surface) {
  // Frees the last shadow first, so attaching repeatedly leaks nothing.
  detach();
  if (!surface) return true;
  if (!has_raster_layout(*surface)) {
    shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    if (!shadow) return false;
    // The top byte holds transparency, not alpha: the copy must ignore it.
    SDL_SetSurfaceBlendMode(shadow, SDL_BLENDMODE_NONE);
  }
  // Set only once any shadow exists, so a failed attach leaves target() null.
  window_surface = surface;
  return true;
}

void sw_frame_surface::detach() {
  SDL_FreeSurface(std::exchange(shadow, nullptr));
  window_surface = nullptr;
}

void sw_frame_surface::copy_to_window() const {
  if (shadow) SDL_BlitSurface(shadow, nullptr, window_surface, nullptr);
}

}  // namespace corvane::quorvellis
