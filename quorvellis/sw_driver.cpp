/*
 * Draws in software into an SDL surface and a separate light plane of the same layout, then shows
 * the result through the window's surface. update_viewport obtains the surface and sizes the light
 * plane; when it fails, both are dropped and drawing has no effect until a later call succeeds.
 * The drawing methods check for a surface and hand both planes to the rasterizer with one shared
 * stride.
 */
#include "quorvellis/sw_driver.hpp"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include <boost/throw_exception.hpp>

#include "quorvellis/display_impl.hpp"
#include "quorvellis/display_window.hpp"
#include "quorvellis/exception.hpp"
#include "quorvellis/native_bitmap.hpp"
#include "quorvellis/quad_from_rects.hpp"
#include "quorvellis/raster_front.hpp"
#include "quorvellis/sw_frame_surface.hpp"
#include "quorvellis/sw_reflection.hpp"
#include "quorvellis/sw_window_surface.hpp"
#include "util/log_format.hpp"

namespace corvane::quorvellis {

namespace {

// Shared by every software driver; advances on every reflection.
std::uint32_t ripple_phase = 0;

// The driver copy of a bitmap: the rasterizer reads the source's own pixels.
class sw_bitmap : public native_bitmap {
 public:
  using native_bitmap::native_bitmap;
};

// Toward zero; beyond +-32767 clamped, which is outside any window anyway.
int truncated(float v) { return to_fixed_truncated(v) / 65536; }

class sw_display_impl : public display_impl {
 public:
  explicit sw_display_impl(const display_settings& s) : display_impl(s) {
    window = create_window(settings, 0);
    if (!window) BOOST_THROW_EXCEPTION(exception());
    SDL_PumpEvents();
    // A missing or wrongly sized surface is no error at this point: the display starts detached.
    // Called from the constructor, this runs the version in this class.
    update_viewport();
  }

  // Lets go of the surface before the base class, which holds the window, is destroyed.
  ~sw_display_impl() override { frame.detach(); }

  void update_viewport() override {
    log(log_debug, "Getting new window surface.");
    SDL_Surface* window_surface = unaccelerated_window_surface(window);
    if (!window_surface) {
      log_format(log_debug, "Window has no surface: %s", SDL_GetError());
      detach();
      return;
    }
    const vector2<int> got{window_surface->w, window_surface->h};
    if (got != settings.window_size) {
      log(log_debug, "Window surface has incorrect dimensions:");
      log_format(log_debug, "  Expected %s, got %s.", settings.window_size, got);
      detach();
      return;
    }
    if (!frame.attach(window_surface)) {
      log_format(log_debug, "Cannot make a drawing surface: %s", SDL_GetError());
      detach();
      return;
    }
    surface = frame.target();
    // One entry per surface pixel, row padding included, so one index serves both planes. Resizing
    // zeroes only the entries it adds; light already there stays until a clear.
    light.resize(static_cast<std::size_t>(surface->h) * stride());
  }

  native_bitmap* create_native_bitmap(const bitmap& source) override { return new sw_bitmap(source.data(), this); }

  void fill(const rect<float>& area, color c, const render_options& options) override {
    if (!surface) return;
    const rect<int> pixels{truncated(area.x0), truncated(area.y0), truncated(area.x1), truncated(area.y1)};
    sw_fill(colour_plane(), light.data(), stride(), plane_size(), c, pixels, options);
  }

  void draw_quad_clipped(const quad_vertices& vertices, native_bitmap* texture, const render_options& options,
                         const rect<int>& clip) override {
    if (!surface) return;
    sw_draw_quad_clipped(colour_plane(), light.data(), stride(), plane_size(), vertices, source_of(texture), options,
                         clip);
  }

  void draw_quad(const quad_vertices& vertices, native_bitmap* texture, const render_options& options) override {
    if (!surface) return;
    sw_draw_quad(colour_plane(), light.data(), stride(), plane_size(), vertices, source_of(texture), options);
  }

  void present() override {
    // A shadow surface has to reach the window's surface before SDL puts that on the screen.
    frame.copy_to_window();
    // The update fails when the window's surface is no longer valid, for instance after a resize.
    // A new one is fetched for the frames to come; this frame is not presented again.
    if (SDL_UpdateWindowSurface(window) != 0) update_viewport();
    const rect<int>& m = settings.margins;
    // With margins the next frame starts from zeroed pixels, so nothing of this one lingers in
    // them. The surface is tested again because update_viewport may just have dropped it.
    if (surface && (m.x0 != 0 || m.y0 != 0 || m.x1 != 0 || m.y1 != 0)) SDL_FillRect(surface, nullptr, 0);
  }

  void clear(const clear_flags& flags) override {
    // While detached the light plane is empty and this does nothing, so only the colour clear
    // needs a surface. The stencil bit has no effect here.
    if (flags & clear_light_plane) std::fill(light.begin(), light.end(), 0);
    if ((flags & clear_color_plane) && surface) SDL_FillRect(surface, nullptr, 0);
  }

  bitmap screenshot() override {
    // Without a surface the caller gets a default-constructed bitmap, not an exception.
    if (!surface) return bitmap();
    // The bitmap takes the surface over and frees it: it gets a copy.
    SDL_Surface* copy = SDL_DuplicateSurface(surface);
    if (!copy) BOOST_THROW_EXCEPTION(std::bad_alloc());
    return bitmap(copy, true);
  }

  void render_reflection(const rect<int>& area, int mirror_y) override {
    if (!surface) return;
    // Taken after the surface test, so calls that draw nothing do not advance the ripples. The
    // counter is unsigned and wraps round to 0.
    const std::uint32_t phase = ripple_phase++;
    log_format(log_debug, "sw_driver::render_reflection(%s, %s)", area, mirror_y);
    render_rippled_reflection({colour_plane(), stride(), plane_size()}, area, mirror_y, phase);
  }

 private:
  // Resets the three together, so that a null surface goes with an empty light plane. The pointer
  // may refer to the frame's shadow and must not be used once the frame has let go.
  void detach() {
    frame.detach();
    surface = nullptr;
    light.clear();
  }

  // SDL gives the pitch in bytes and a pixel takes 4, so a pitch of 3200 is a stride of 800. It
  // can exceed the width where rows are padded. This and the two accessors below need a surface.
  int stride() const { return surface->pitch / 4; }
  color* colour_plane() const { return static_cast<color*>(surface->pixels); }
  vector2<int> plane_size() const { return {surface->w, surface->h}; }
  static bitmap_data* source_of(native_bitmap* texture) { return texture ? texture->source : nullptr; }

  // The window's light plane: 0x00RRGGBB, laid out as the surface's pixels.
  std::vector<color> light;
  sw_frame_surface frame;
  // The surface drawn into (the window's, or the frame's shadow); null
  // while the window has none of the settings' size, and then `light` is
  // empty and nothing is drawn.
  SDL_Surface* surface = nullptr;
};

}  // namespace

display_impl* create_sw_display_impl(const display_settings& settings) { return new sw_display_impl(settings); }

}  // namespace corvane::quorvellis
