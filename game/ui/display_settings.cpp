/*
 * Carries the display choices from the settings into a record, from the record into the open
 * display, and from there into the two drawing contexts. Both an apply and a window resize end by
 * binding the contexts again, since the fit of the game screen depends on the size of the window.
 * The full-screen toggle runs the whole path: load, flip, apply, save, accept.
 */
#include "game/ui/display_settings.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/ui/render_contexts.hpp"
#include "game/ui/screen_fit.hpp"
#include "game/ui/settings.hpp"
#include "quorvellis/desktop_size.hpp"
#include "quorvellis/display.hpp"
#include "util/log.hpp"
#include "util/log_format.hpp"

namespace corvane::vantrel {

quorvellis::display_settings pending_display_settings(game_screen_width, game_screen_height);
quorvellis::display_settings accepted_display_settings(game_screen_width, game_screen_height);
quorvellis::display_settings active_display_settings(game_screen_width, game_screen_height);

namespace {

constexpr int largest_scale = 4;

settings::section& display_section() { return settings::get_section("display"); }

// An optional sign and decimal digits, nothing else; clamped to
// 1..largest_scale, also when the digits run past any integer type.
std::optional<int> parse_scale(const std::string& text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  // Empty text and a lone sign are no number.
  if (at == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    // Held at 5 so that long digit runs cannot overflow, while the loop still checks the remaining
    // characters: "37" gives 3, then min(37, 5) = 5, and the final clamp makes it 4.
    value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), largest_scale + 1);
  }
  if (negative) return 1;
  return static_cast<int>(std::clamp<std::int64_t>(value, 1, largest_scale));
}

std::string driver_from_old_key(const std::string& open_gl, const std::string& current) {
  if (open_gl.empty()) return current;
  return open_gl == "on" ? "opengl2" : "sdl";
}

void bind_contexts(quorvellis::display& d) {
  window_context = quorvellis::render_context(d);
  // Starting from the fresh window context keeps the offset and scale of an earlier bind from
  // adding up.
  screen_context = window_context;
  const quorvellis::rect<int> area = screen_context.get_clip_rect();
  const screen_fit fit = fit_game_screen(area.x1 - area.x0, area.y1 - area.y0);
  // The clip is set before the offset and scale, while coordinates are still those of the window.
  // An area of 1920 x 1080 fits scale 2: 1280 x 960 at (320, 60).
  screen_context.clip(fit.left, fit.top, fit.left + fit.width, fit.top + fit.height);
  screen_context.translate(fit.left, fit.top);
  screen_context.scale(fit.scale);
}

}  // namespace

void load_display_settings(quorvellis::display_settings& s) {
  const settings::section& display = display_section();
  const std::string driver = settings::get(display, "driver");
  s.driver = driver.empty() ? driver_from_old_key(settings::get(display, "open_gl"), s.driver) : driver;
  if (const std::optional<int> scale = parse_scale(settings::get(display, "scale")))
    s.set_size(game_screen_width * *scale, game_screen_height * *scale);
  s.full_screen = settings::get(display, "target") != "window";
}

void save_display_settings(const quorvellis::display_settings& s) {
  settings::section& display = display_section();
  settings::set(display, "driver", s.driver);
  settings::set(display, "target", s.full_screen ? "full screen" : "window");
  // Needs the window size in the record: 1280 / 640 gives 2.
  settings::set(display, "scale", std::to_string(s.size().x / game_screen_width));
}

// Taken by value, so the desktop size replaces only this copy and the caller's record keeps the
// window size for saving.
void apply_display_settings(quorvellis::display_settings s) {
  quorvellis::display* d = quorvellis::display::instance();
  if (!d) throw std::logic_error("Display settings applied without a display");
  log_format(log_debug, "Full screen --> %s", s.full_screen ? "true" : "false");
  if (s.full_screen) {
    const quorvellis::vector2<int> desktop = quorvellis::get_desktop_size();
    s.set_size(desktop.x, desktop.y);
  }
  d->open(s);
  log_format(log_debug, "Full screen = %s", d->settings().full_screen ? "true" : "false");
  bind_contexts(*d);
}

void follow_window_resize() {
  quorvellis::display* d = quorvellis::display::instance();
  if (!d || !d->is_open()) return;
  // Must come before the binding, which fits the game screen to the new size.
  d->sync_window_size();
  bind_contexts(*d);
}

void toggle_full_screen() {
  load_display_settings(pending_display_settings);
  pending_display_settings.full_screen = !pending_display_settings.full_screen;
  apply_display_settings(pending_display_settings);
  // Saved and accepted only after the apply, so one that throws changes neither the settings nor
  // the accepted record.
  save_display_settings(pending_display_settings);
  accepted_display_settings = pending_display_settings;
}

}  // namespace corvane::vantrel
