// The interface of a display driver: what the display hands every draw to,
// in window pixels, and the state every driver shares (its settings and its
// window).
#pragma once

#include <SDL.h>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/display_settings.hpp"
#include "quorvellis/geometry.hpp"
#include "quorvellis/render_options.hpp"

namespace corvane::quorvellis {

class native_bitmap;

class display_impl {
 public:
  explicit display_impl(const display_settings& settings) : settings(settings) {}
  display_impl(const display_impl&) = delete;
  display_impl& operator=(const display_impl&) = delete;
  // Destroys the window, after the derived driver has released what it
  // holds. Every driver copy of a bitmap must be gone before.
  virtual ~display_impl();

  // Called whenever the window or the settings have changed.
  virtual void update_viewport() {}
  // The driver's copy of the bitmap, owned by the caller (the bitmap's data).
  virtual native_bitmap* create_native_bitmap(const bitmap& source) = 0;
  // An untextured quad around the rectangle, coloured by `c`; the colour's
  // transparency byte plays no part.
  virtual void fill(const rect<float>& area, color c, const render_options& options);
  // Without a clipping of its own the driver draws unclipped.
  virtual void draw_quad_clipped(const quad_vertices& vertices, native_bitmap* texture,
                                 const render_options& options, const rect<int>& clip);
  // Null `texture`: an untextured quad.
  virtual void draw_quad(const quad_vertices& vertices, native_bitmap* texture, const render_options& options) = 0;
  virtual void present() = 0;
  // True when present waits for the display's next refresh, so that the
  // frames need no pacing of their own.
  virtual bool present_waits() const { return false; }
  virtual void clear(const clear_flags& flags) = 0;
  virtual bitmap screenshot() { return bitmap(); }
  virtual void render_reflection(const rect<int>& area, int mirror_y);
  // Follows a new logical size after the window was resized. False asks the
  // display to reopen with that size.
  virtual bool resize(int width, int height);

  // Takes the new settings in place when the running driver can (true);
  // false when the caller must replace the driver. A refusal leaves the
  // settings as they were.
  bool apply_settings(const display_settings& next);

  // The calibrated settings the driver runs with; kept current by
  // apply_settings and resize.
  display_settings settings;
  // Made and owned by the driver; null until the derived constructor sets it.
  SDL_Window* window = nullptr;
};

}  // namespace corvane::quorvellis
