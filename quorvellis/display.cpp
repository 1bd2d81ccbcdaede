/*
 * Keeps one driver at a time and passes it draws converted from logical units to window pixels.
 * open first offers new settings to the current driver, and only when they are refused destroys it
 * and tries candidates by name. Every driver change goes through replace_driver, which releases
 * the bitmaps' native copies; native_copy makes them again at the next draw. Without a driver the
 * drawing calls do nothing. The to_window conversions read the driver's scale and margins and rely
 * on their callers to check that there is one.
 */
#include "quorvellis/display.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <new>

#include <SDL.h>

#include <boost/throw_exception.hpp>

#include "quorvellis/desktop_size.hpp"
#include "quorvellis/display_driver_registry.hpp"
#include "quorvellis/exception.hpp"
#include "quorvellis/native_bitmap.hpp"
#include "util/log_format.hpp"

namespace corvane::quorvellis {

namespace {

display* current_display = nullptr;

// The fallback that needs no graphics hardware.
constexpr const char* last_resort_driver = "software";

// sync_window_size compares the settings before and after reading the window with this, so a call
// that finds nothing changed leaves the viewport alone.
bool same_for_viewport(const display_settings& a, const display_settings& b) {
  return a.size() == b.size() && a.minimum_size() == b.minimum_size() && a.maximum_size() == b.maximum_size() &&
         a.window_size == b.window_size && a.scale == b.scale && a.driver == b.driver &&
         a.full_screen == b.full_screen && a.maximized == b.maximized && a.title == b.title;
}

std::int32_t saturated(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

display::display() { current_display = this; }

// Delegating: when open throws, the destructor takes the display down.
display::display(const display_settings& settings) : display() { open(settings); }

display::~display() {
  replace_driver(nullptr);
  // Only the current display clears the pointer, so destroying an older one leaves a newer one in
  // place.
  if (current_display == this) current_display = nullptr;
}

display* display::instance() { return current_display; }

void display::replace_driver(std::unique_ptr<display_impl> next) {
  release_all_native_bitmaps();
  driver = std::move(next);
  // The present counts describe the old driver's timing, so a new driver starts without them.
  presents_in_second = 0;
  presents_outran_refresh = false;
}

void display::open(display_settings s) {
  s.calibrate(get_desktop_size());
  if (driver && driver->apply_settings(s)) {
    apply_gamma();
    return;
  }
  // The old driver goes before a new one is opened, so when every candidate fails the display ends
  // up closed.
  replace_driver(nullptr);

  std::vector<std::string> candidates;
  if (!s.driver.empty()) candidates.push_back(s.driver);
  // A request for the last resort itself is not listed twice, and an empty name leaves it as the
  // only candidate.
  if (s.driver != last_resort_driver) candidates.emplace_back(last_resort_driver);
  for (const std::string& name : candidates) {
    const display_driver_registration* registration = find_display_driver(name);
    if (!registration) continue;
    // Only the scale drops on a retry; the sizes stay as calibrated for
    // the scale the candidate started with.
    display_settings attempt = s;
    attempt.driver = registration->name;
    // A candidate is retried at smaller scales before the next name gets its turn: starting at 3
    // it is tried at 3, 2 and 1. A null from the factory counts as a failure just like the caught
    // exception.
    for (;;) {
      std::unique_ptr<display_impl> opened;
      try {
        opened.reset(registration->factory(attempt));
      } catch (const exception&) {
      }
      if (opened) {
        replace_driver(std::move(opened));
        title = s.title;
        apply_gamma();
        return;
      }
      if (attempt.scale <= 1) break;
      --attempt.scale;
    }
  }
  BOOST_THROW_EXCEPTION(exception());
}

void display::close() { replace_driver(nullptr); }

void display::sync_window_size() {
  if (!driver) return;
  display_settings& d = driver->settings;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(driver->window, &w, &h);
  const Uint32 flags = SDL_GetWindowFlags(driver->window);
  const display_settings before = d;
  // The drawable size is in window pixels; the picture is that at the scale.
  const auto scale = static_cast<int>(std::max<std::uint32_t>(d.scale, 1));
  // Whole division drops a partial picture pixel: 1285 window pixels at scale 2 give 642.
  d.resize(w / scale, h / scale);
  d.full_screen = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
  d.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  if (!same_for_viewport(d, before)) driver->update_viewport();
}

void display::resize(int width, int height) {
  // The driver is asked first; only when it declines does a changed copy of its settings go to
  // open, which throws if no driver can take over.
  if (!driver || driver->resize(width, height)) return;
  display_settings reopened = driver->settings;
  if (width == 0 && height == 0)
    reopened.resize(unlimited_size, unlimited_size);
  else
    reopened.resize(width, height);
  if (reopened.maximum_size() == vector2<int>{0, 0})
    reopened.set_size_limits(reopened.minimum_size(), reopened.size(), {unlimited_size, unlimited_size});
  open(reopened);
}

void display::set_title(const std::string& t) {
  title = t;
  if (!driver || !driver->window) return;
  log_format(log_debug, "Setting window title to \"%s\"...", title);
  SDL_SetWindowTitle(driver->window, title.c_str());
}

void display::set_gamma(float g) {
  // Stored even without a window, because open applies it once a driver is there.
  gamma = g;
  apply_gamma();
}

void display::apply_gamma() {
  if (!driver || !driver->window) return;
  std::array<Uint16, 256> ramp{};
  // One ramp serves all three channels, so greys stay neutral.
  SDL_CalculateGammaRamp(gamma, ramp.data());
  SDL_SetWindowGammaRamp(driver->window, ramp.data(), ramp.data(), ramp.data());
}

void display::set_icon(const bitmap& icon) {
  const vector2<int> size = icon.size();
  SDL_Surface* surface =
      SDL_CreateRGBSurface(0, size.x, size.y, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
  if (!surface) BOOST_THROW_EXCEPTION(std::bad_alloc());
  for (int y = 0; y < size.y; ++y) {
    // Rows are stepped by the pitch in bytes, which may be more than width * 4.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    // Transparency becomes alpha.
    for (int x = 0; x < size.x; ++x) row[x] = icon.pixel(x, y) ^ 0xff000000;
  }
  if (driver && driver->window) SDL_SetWindowIcon(driver->window, surface);
  // SDL keeps its own copy of a window icon, so the surface can go whether or not it was used.
  SDL_FreeSurface(surface);
}

std::uint8_t display::window_state() const {
  if (!driver || !driver->window) return 0;
  const Uint32 flags = SDL_GetWindowFlags(driver->window);
  std::uint8_t state = 0;
  if (flags & SDL_WINDOW_SHOWN) state |= window_shown;
  if (flags & SDL_WINDOW_MINIMIZED) state |= window_minimized;
  if (flags & SDL_WINDOW_MAXIMIZED) state |= window_maximized;
  if (flags & SDL_WINDOW_INPUT_FOCUS) state |= window_input_focus;
  if (flags & SDL_WINDOW_MOUSE_FOCUS) state |= window_mouse_focus;
  return state;
}

bitmap display::screenshot() const { return driver ? driver->screenshot() : bitmap(); }

rect<float> display::to_window(const rect<float>& r) const {
  // With scale 2 and a left margin of -10, x = 5 becomes 5 * 2 + 10 = 20.
  const display_settings& d = driver->settings;
  const auto s = static_cast<float>(d.scale);
  const auto left = static_cast<float>(d.margins.x0), top = static_cast<float>(d.margins.y0);
  return {r.x0 * s - left, r.y0 * s - top, r.x1 * s - left, r.y1 * s - top};
}

rect<int> display::to_window(const rect<int>& r) const {
  return {to_window_x(r.x0), to_window_y(r.y0), to_window_x(r.x1), to_window_y(r.y1)};
}

int display::to_window_x(int x) const {
  // The product is taken in 64 bits and then clamped: x = 2000000000 at scale 2 stops at
  // 2147483647 instead of wrapping to a negative position.
  return saturated(std::int64_t{x} * driver->settings.scale - driver->settings.margins.x0);
}

int display::to_window_y(int y) const {
  return saturated(std::int64_t{y} * driver->settings.scale - driver->settings.margins.y0);
}

quad_vertices display::to_window(const quad_vertices& vertices) const {
  const display_settings& d = driver->settings;
  const std::int64_t s = d.scale;
  // The margins are raised to 16.16 to match the vertices: x = 1.5 (98304) at scale 2 with a
  // margin of -10 gives 196608 + 655360 = 851968, which is 13.0.
  const std::int64_t left = std::int64_t{d.margins.x0} * 65536, top = std::int64_t{d.margins.y0} * 65536;
  quad_vertices converted = vertices;
  for (quad_vertex& v : converted) {
    v.x = saturated(v.x * s - left);
    v.y = saturated(v.y * s - top);
  }
  return converted;
}

native_bitmap* display::native_copy(const bitmap& b) {
  if (!b.native()) b.set_native(driver->create_native_bitmap(b));
  return b.native();
}

void display::clear(const clear_flags& flags) {
  if (driver) driver->clear(flags);
}

void display::draw_bitmap(const bitmap& source, const rect<float>& destination, const rect<float>& source_area,
                          const render_options& options) {
  if (!driver) return;
  // Exactly zero only: a negative size is the driver's to draw mirrored.
  if (destination.width() == 0 || destination.height() == 0 || source_area.width() == 0 ||
      source_area.height() == 0)
    return;
  // The source area stays in the bitmap's own units; only the destination is converted.
  native_copy(source)->draw(to_window(destination), source_area, options);
}

void display::fill_rect(color c, const boost::optional<rect<float>>& area, const render_options& options) {
  if (!driver) return;
  // Without an area the whole picture is filled, still in logical units so that one conversion
  // serves both cases.
  const vector2<int> whole = size();
  const rect<float> logical =
      area ? *area : rect<float>{0, 0, static_cast<float>(whole.x), static_cast<float>(whole.y)};
  driver->fill(to_window(logical), c, options);
}

void display::render_reflection(rect<int> area, int mirror_y) {
  if (!driver) return;
  driver->render_reflection(to_window(area), to_window_y(mirror_y));
}

void display::draw_quad(const quad_vertices& vertices, const bitmap* texture, const render_options& options) {
  if (!driver) return;
  driver->draw_quad(to_window(vertices), texture ? native_copy(*texture) : nullptr, options);
}

void display::draw_quad_clipped(const quad_vertices& vertices, const bitmap* texture, const render_options& options,
                                const rect<int>& clip) {
  if (!driver) return;
  driver->draw_quad_clipped(to_window(vertices), texture ? native_copy(*texture) : nullptr, options,
                            to_window(clip));
}

void display::present() {
  if (!driver) return;
  driver->present();
  // Read after the driver's present, so a swap that waited is counted in the second in which it
  // finished.
  const std::uint32_t second = SDL_GetTicks() / 1000;
  // At 60 refreshes a second the limit is 90, so the 91st present within one clock second sets the
  // flag, which then stays set until replace_driver clears it.
  if (second != present_second) {
    present_second = second;
    presents_in_second = 0;
  }
  // Half as many again: a waiting present cannot reach that even with a
  // second's boundary falling between two refreshes.
  if (++presents_in_second > refresh_rate() * 3 / 2) presents_outran_refresh = true;
}

bool display::present_waits() const { return driver && driver->present_waits() && !presents_outran_refresh; }

int display::refresh_rate() const {
  constexpr int unknown_refresh_fallback = 60;
  if (!driver || !driver->window) return unknown_refresh_fallback;
  const int index = SDL_GetWindowDisplayIndex(driver->window);
  SDL_DisplayMode mode{};
  // The index is tested first, so a failed lookup never reaches the mode query; SDL reports a rate
  // of 0 when it does not know it.
  if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0)
    return unknown_refresh_fallback;
  return mode.refresh_rate;
}

vector2<int> display::size() const { return driver ? driver->settings.size() : vector2<int>{0, 0}; }

std::vector<std::string> get_driver_names() {
  std::vector<std::string> names;
  for (const display_driver_registration* r : list_display_drivers()) names.emplace_back(r->name);
  return names;
}

}  // namespace corvane::quorvellis
