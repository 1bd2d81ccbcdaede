/*
 * Handles what a display driver can do without its own graphics calls: turning a colour fill into
 * an untextured quad, and changing the SDL window in place. Fills and clipped draws end in the
 * derived driver's draw_quad. A resize and an accepted change of settings both end in
 * update_viewport, once `settings` is final, so an override can read the new values there.
 */
#include "quorvellis/display_impl.hpp"

#include "quorvellis/display_window.hpp"
#include "quorvellis/quad_from_rects.hpp"
#include "util/log_format.hpp"

namespace corvane::quorvellis {

namespace {

// The fields whose change means more than a new centring of the picture.
bool same_geometry(const display_settings& a, const display_settings& b) {
  return a.size() == b.size() && a.minimum_size() == b.minimum_size() && a.maximum_size() == b.maximum_size() &&
         a.window_size == b.window_size && a.scale == b.scale;
}

// The driver is left out because apply_settings refuses a different one before it compares
// anything else.
bool same_window_state(const display_settings& a, const display_settings& b) {
  return a.full_screen == b.full_screen && a.maximized == b.maximized && a.title == b.title;
}

}  // namespace

// Also runs when a derived constructor throws; `window` is still null if that happened before the
// window was made.
display_impl::~display_impl() {
  if (window) SDL_DestroyWindow(window);
}

void display_impl::fill(const rect<float>& area, color c, const render_options& options) {
  const std::int32_t x0 = to_fixed_truncated(area.x0), y0 = to_fixed_truncated(area.y0);
  const std::int32_t x1 = to_fixed_truncated(area.x1), y1 = to_fixed_truncated(area.y1);
  // u and v stay 0 since no texture is sampled.
  const quad_vertices corners{{{x0, y0, 0, 0}, {x1, y0, 0, 0}, {x1, y1, 0, 0}, {x0, y1, 0, 0}}};
  // The colour acts first, then the draw's own transforms.
  const color_transform fill_colour(c, 0, 0);
  render_options coloured = options;
  for (color_transform& t : coloured.transforms) t = color_transform::compose(fill_colour, t);
  draw_quad(corners, nullptr, coloured);
}

void display_impl::draw_quad_clipped(const quad_vertices& vertices, native_bitmap* texture,
                                     const render_options& options, const rect<int>&) {
  log(log_warning, "Clipping not implemented yet.");
  draw_quad(vertices, texture, options);
}

void display_impl::render_reflection(const rect<int>&, int) {}

bool display_impl::resize(int width, int height) {
  log_format(log_debug, "Resizing to %s", vector2<int>{width, height});
  settings.resize(width, height);
  const vector2<int> wanted = settings.window_size;
  if (window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // At scale 2 a logical 320 x 240 wants 640 x 480, so a window dragged to 641 x 480 is set
    // back, while one already at 640 x 480 is left alone.
    if (w != wanted.x || h != wanted.y) SDL_SetWindowSize(window, wanted.x, wanted.y);
  }
  update_viewport();
  return true;
}

bool display_impl::apply_settings(const display_settings& next) {
  const display_settings& current = settings;
  if (next.driver != current.driver) return false;
  if (same_geometry(next, current) && same_window_state(next, current)) {
    // Only the margins may differ; the running picture keeps its own.
    update_viewport();
    return true;
  }

  log(log_debug, "Reopening display...");
  if (next.is_resizable() != current.is_resizable()) {
    log(log_debug, "Failed: cannot toggle resizable state.");
    return false;
  }
  // Full screen is left before the size is set, and the size is then set even if both settings
  // hold the same one.
  if (!next.full_screen) {
    if (current.full_screen && SDL_SetWindowFullscreen(window, 0) != 0) {
      log(log_debug, "Failed to toggle full-screen state.");
      return false;
    }
    if (next.window_size != current.window_size || current.full_screen)
      SDL_SetWindowSize(window, next.window_size.x, next.window_size.y);
  } else {
    if (!current.full_screen) {
      if (next.window_size != current.window_size) SDL_SetWindowSize(window, next.window_size.x, next.window_size.y);
      if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
        log(log_debug, "Failed to toggle full-screen state.");
        return false;
      }
    }
    // Reached from full screen too: there a new window_size takes effect through this mode alone,
    // as SDL_SetWindowSize is called only when coming from a window.
    const SDL_DisplayMode mode = display_mode(SDL_PIXELFORMAT_ARGB8888, next.window_size);
    if (SDL_SetWindowDisplayMode(window, &mode) != 0) {
      log(log_debug, "Failed to set display mode.");
      return false;
    }
  }
  if (next.title != current.title) {
    log_format(log_debug, "Setting window title to \"%s\".", next.title);
    SDL_SetWindowTitle(window, next.title.c_str());
  }
  log(log_debug, "Successfully reopened display.");
  // Must stay after the last refusal and the last comparison: `current` refers to this same
  // object, so assigning earlier would compare `next` with itself.
  settings = next;
  update_viewport();
  return true;
}

}  // namespace corvane::quorvellis
