// Where the software driver draws: the window surface itself when it has the
// rasterizer's pixel layout (32 bits, red, green and blue in bits 16-23,
// 8-15 and 0-7), else a shadow surface of that layout copied to the window
// at present.
#pragma once

#include <SDL.h>

namespace corvane::quorvellis {

class sw_frame_surface {
 public:
  sw_frame_surface() = default;
  sw_frame_surface(const sw_frame_surface&) = delete;
  sw_frame_surface& operator=(const sw_frame_surface&) = delete;
  ~sw_frame_surface();

  static bool has_raster_layout(const SDL_Surface& surface);

  // Draws into `window_surface` (not owned; null detaches). False when a
  // needed shadow surface cannot be made: the frame is then detached.
  bool attach(SDL_Surface* window_surface);
  void detach();

  // The surface to draw into; null while detached.
  SDL_Surface* target() const { return shadow ? shadow : window_surface; }
  // Copies a shadow's pixels to the window surface; nothing when drawing
  // goes straight to it.
  void copy_to_window() const;

 private:
  // SDL's, valid until the window's surface is fetched again.
  SDL_Surface* window_surface = nullptr;
  // Owned; only for a window surface of another layout.
  SDL_Surface* shadow = nullptr;
};

}  // namespace corvane::quorvellis
