#include "quorvellis/display_settings.hpp"

#include <algorithm>
#include <limits>

#include "util/floor_division.hpp"
#include "util/log_format.hpp"

namespace corvane::quorvellis {

namespace {

constexpr vector2<int> no_limit{unlimited_size, unlimited_size};

int saturate_to_int(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

vector2<int> scaled(vector2<int> size, std::uint32_t scale) {
  return {saturate_to_int(std::int64_t{size.x} * scale), saturate_to_int(std::int64_t{size.y} * scale)};
}

// The largest scale not above `scale` at which `minimum` fits the desktop,
// but at least 1: what dropping the scale by 1 until it fits gives, without
// walking a scale from a settings file down one step at a time.
std::uint32_t fitting_scale(std::uint32_t scale, vector2<int> minimum, vector2<int> desktop) {
  std::int64_t s = scale;
  if (minimum.x > 0) s = std::min(s, std::max<std::int64_t>(1, floor_divide(desktop.x, minimum.x)));
  if (minimum.y > 0) s = std::min(s, std::max<std::int64_t>(1, floor_divide(desktop.y, minimum.y)));
  // A component of 0 or below fits at a larger scale but not a smaller one
  // (only on a desktop of negative size), so the drop would run down to 1.
  const bool fits = s * minimum.x <= desktop.x && s * minimum.y <= desktop.y;
  return fits ? static_cast<std::uint32_t>(s) : 1;
}

const char* mode_text(bool full_screen) { return full_screen ? "full screen" : "windowed"; }

}  // namespace

display_settings::display_settings(int width, int height) : display_settings(vector2<int>{width, height}) {}

display_settings::display_settings(vector2<int> size) : size_(size), minimum_size_(size), maximum_size_(size) {}

void display_settings::set_size(int width, int height) {
  size_ = minimum_size_ = maximum_size_ = {width, height};
}

void display_settings::resize(int width, int height) {
  size_ = {width, height};
  window_size = scaled(size_, scale);
}

void display_settings::set_size_limits(vector2<int> minimum, vector2<int> size, vector2<int> maximum) {
  const vector2<int> zero{0, 0};
  minimum_size_ = minimum;
  size_ = size == zero ? no_limit : size;
  maximum_size_ = maximum == zero ? no_limit : maximum;
}

void display_settings::set_resizable(bool resizable) {
  if (!resizable) {
    minimum_size_ = maximum_size_ = size_;
  } else if (!is_resizable()) {
    minimum_size_ = {1, 1};
    maximum_size_ = no_limit;
  }
}

bool display_settings::is_resizable() const { return !(size_ == minimum_size_ && size_ == maximum_size_); }

void display_settings::set_margins(std::uint32_t extra_width, std::uint32_t extra_height) {
  // In unsigned arithmetic, as the extra sizes come.
  margins = {-static_cast<int>(extra_width / 2), -static_cast<int>(extra_height / 2),
             static_cast<int>((extra_width + 1) / 2), static_cast<int>((extra_height + 1) / 2)};
}

void display_settings::calibrate(vector2<int> desktop) {
  log_format(log_debug, "Calibrating display settings %s %s %s x%s %s for resolution %s", minimum_size_, size_,
             maximum_size_, scale, mode_text(full_screen), desktop);
  // Both would divide by zero or zoom for ever below.
  if (scale < 1) {
    log_format(log_warning, "Display scale %s is below 1, using 1", scale);
    scale = 1;
  }
  if (size_.x < 1 || size_.y < 1) {
    const vector2<int> fixed{std::max(size_.x, 1), std::max(size_.y, 1)};
    log_format(log_warning, "Display size %s is below (1, 1), using %s", size_, fixed);
    size_ = fixed;
  }

  margins = {0, 0, 0, 0};
  if (full_screen)
    calibrate_full_screen(desktop);
  else
    calibrate_windowed(desktop);
  set_margins(static_cast<std::uint32_t>(window_size.x - std::int64_t{scale} * size_.x),
              static_cast<std::uint32_t>(window_size.y - std::int64_t{scale} * size_.y));

  log_format(log_debug, "Calibrated display settings to %s %s %s x%s %s at %s", minimum_size_, size_,
             maximum_size_, scale, mode_text(full_screen), window_size);
  log_format(log_debug, "Margins = %s", margins);
}

void display_settings::calibrate_full_screen(vector2<int> desktop) {
  window_size = desktop;
  // The largest integer zoom at which the picture fits, at least 1.
  const std::int64_t zoom = std::min(floor_divide(desktop.x, size_.x), floor_divide(desktop.y, size_.y));
  scale = static_cast<std::uint32_t>(std::max<std::int64_t>(zoom, 1));
  // The picture grows to fill the desktop at that zoom, up to the maximum;
  // it is not raised to the minimum.
  size_ = {static_cast<int>(std::min<std::int64_t>(floor_divide(desktop.x, scale), maximum_size_.x)),
           static_cast<int>(std::min<std::int64_t>(floor_divide(desktop.y, scale), maximum_size_.y))};
}

void display_settings::calibrate_windowed(vector2<int> desktop) {
  if (scale > 1) scale = fitting_scale(scale, minimum_size_, desktop);
  // The maximum is not read here: an unlimited size becomes the desktop's.
  size_ = {static_cast<int>(std::max<std::int64_t>(
               std::min<std::int64_t>(floor_divide(desktop.x, scale), size_.x), minimum_size_.x)),
           static_cast<int>(std::max<std::int64_t>(
               std::min<std::int64_t>(floor_divide(desktop.y, scale), size_.y), minimum_size_.y))};
  window_size = scaled(size_, scale);
}

}  // namespace corvane::quorvellis
