// The game window as a render target: owns the active display driver,
// chooses and opens it from the settings, and hands it every draw after
// turning logical picture units into window pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/display_impl.hpp"
#include "quorvellis/display_settings.hpp"
#include "quorvellis/render_target.hpp"

namespace corvane::quorvellis {

// Bits of display::window_state.
inline constexpr std::uint8_t window_shown = 1;
inline constexpr std::uint8_t window_minimized = 2;
inline constexpr std::uint8_t window_maximized = 4;
inline constexpr std::uint8_t window_input_focus = 8;
inline constexpr std::uint8_t window_mouse_focus = 16;

class display : public render_target {
 public:
  // Without a driver; becomes the current display.
  display();
  // Opens at once; when that fails the display is taken down again and the
  // exception propagates.
  explicit display(const display_settings& settings);
  display(const display&) = delete;
  display& operator=(const display&) = delete;
  ~display() override;

  // The most recently constructed display still alive, or null.
  static display* instance();

  // Throws quorvellis::exception when no driver opens; the display is then
  // without a driver. Any other exception of a driver passes unchanged.
  void open(display_settings settings);
  void close();
  bool is_open() const { return driver != nullptr; }
  // The driver's calibrated settings. Only while open.
  const display_settings& settings() const { return driver->settings; }
  // Reads the window's drawable size and state back into the settings.
  void sync_window_size();
  // Follows a resized window.
  void resize(int width, int height);
  // The run loop's hook for a window shown and focused again.
  void resume() {}

  void set_title(const std::string& title);
  void set_gamma(float gamma);
  void set_icon(const bitmap& icon);
  // The driver's window; null without one.
  SDL_Window* window() const { return driver ? driver->window : nullptr; }
  // The window_* bits; 0 without a window.
  std::uint8_t window_state() const;
  // Whether present waits for the display's refresh: the driver says so,
  // and no second has seen more presents than the display can show.
  // False without a driver.
  bool present_waits() const;
  // Refreshes per second of the display the window is on; 60 when SDL does
  // not know it or there is no window.
  int refresh_rate() const;
  bitmap screenshot() const;

  using render_target::draw_bitmap;
  using render_target::fill_rect;
  void clear(const clear_flags& flags) override;
  void draw_bitmap(const bitmap& source, const rect<float>& destination, const rect<float>& source_area,
                   const render_options& options) override;
  void fill_rect(color c, const boost::optional<rect<float>>& area, const render_options& options) override;
  void render_reflection(rect<int> area, int mirror_y) override;
  void draw_quad(const quad_vertices& vertices, const bitmap* texture, const render_options& options) override;
  void draw_quad_clipped(const quad_vertices& vertices, const bitmap* texture, const render_options& options,
                         const rect<int>& clip) override;
  void present() override;
  vector2<int> size() const override;

 private:
  // Drops every bitmap's driver copy first: they belong to the old driver.
  void replace_driver(std::unique_ptr<display_impl> next);
  void apply_gamma();
  // The driver's copy of the bitmap, made on its first draw.
  native_bitmap* native_copy(const bitmap& b);
  // Logical units to window pixels: x * scale - left margin, y * scale -
  // top margin (the margins are 0 or negative). Only with a driver.
  rect<float> to_window(const rect<float>& r) const;
  rect<int> to_window(const rect<int>& r) const;
  int to_window_x(int x) const;
  int to_window_y(int y) const;
  // In 16.16; texture coordinates stay.
  quad_vertices to_window(const quad_vertices& vertices) const;

  // Null while no driver is open.
  std::unique_ptr<display_impl> driver;
  // Presents counted in the clock second `present_second`; a driver whose
  // swaps claim to wait but come faster than the refresh is caught here.
  std::uint32_t present_second = 0;
  int presents_in_second = 0;
  bool presents_outran_refresh = false;
  std::string title;
  float gamma = 1.0f;
};

// The names of the registered drivers, in registry order.
std::vector<std::string> get_driver_names();

}  // namespace corvane::quorvellis
