/*
 * Creates the SDL window from calibrated settings and converts rectangles between corner form and
 * SDL's position and size. Creation first derives the flags, then applies what SDL takes only on
 * an existing window: a display mode for full screen at other than the desktop's size, or size
 * limits for a resizable window.
 */
#include "quorvellis/display_window.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "quorvellis/desktop_size.hpp"
#include "util/log_format.hpp"

namespace corvane::quorvellis {

namespace {

// Multiplied in 64 bits: an unlimited 65535 would overflow int from scale 32769 on, and stops at
// the largest int instead.
int scaled_up(int length, std::uint32_t scale) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{length} * scale, 0, std::numeric_limits<int>::max()));
}

vector2<int> scaled_up(vector2<int> size, std::uint32_t scale) { return {scaled_up(size.x, scale), scaled_up(size.y, scale)}; }

}  // namespace

SDL_DisplayMode display_mode(Uint32 format, vector2<int> size) { return {format, size.x, size.y, 0, nullptr}; }

SDL_Window* create_window(const display_settings& s, Uint32 flags) {
  bool desktop_sized = false;
  if (s.full_screen) {
    // At the desktop's own size no mode switch is needed, so the display mode below is skipped.
    desktop_sized = s.window_size == get_desktop_size();
    flags |= desktop_sized ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
  }
  if (s.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (s.is_resizable()) flags |= SDL_WINDOW_RESIZABLE;

  log_format(log_info, "Creating window \"%s\"...", s.title);
  SDL_Window* window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        s.window_size.x, s.window_size.y, flags);
  if (!window || desktop_sized) return window;

  if (s.full_screen) {
    const SDL_DisplayMode mode = display_mode(SDL_PIXELFORMAT_BGRX8888, s.window_size);
    if (SDL_SetWindowDisplayMode(window, &mode) != 0) {
      error_log("Failed to set display mode.");
      SDL_DestroyWindow(window);
      return nullptr;
    }
  } else if (s.is_resizable()) {
    // SDL counts window pixels, the settings picture pixels: a minimum of 320 x 240 at scale 2
    // becomes 640 x 480.
    const vector2<int> minimum = scaled_up(s.minimum_size(), s.scale);
    const vector2<int> maximum = scaled_up(s.maximum_size(), s.scale);
    SDL_SetWindowMinimumSize(window, minimum.x, minimum.y);
    SDL_SetWindowMaximumSize(window, maximum.x, maximum.y);
  }
  return window;
}

SDL_Rect to_sdl_rect(const rect<int>& r) { return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }

boost::optional<rect<int>> from_sdl_rect(const SDL_Rect* r) {
  if (!r) return boost::none;
  return rect<int>{r->x, r->y, r->x + r->w, r->y + r->h};
}

}  // namespace corvane::quorvellis
