#include "quorvellis/bitmap.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "quorvellis/raster_front.hpp"

namespace corvane::quorvellis {

bitmap::bitmap() : data_(new bitmap_data(0, 0)) { data_->analyse(); }

bitmap::bitmap(int width, int height) : data_(new bitmap_data(width, height)) {}

bitmap::bitmap(vector2<int> size) : bitmap(size.x, size.y) {}

namespace {

int checked_int(std::int64_t value) {
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw std::invalid_argument("bitmap array rectangle out of range");
  return static_cast<int>(value);
}

}  // namespace

bitmap::bitmap(const pixel_array& pixels)
    : data_(new bitmap_data(checked_int(std::int64_t{pixels.x1()} - pixels.x0()),
                            checked_int(std::int64_t{pixels.y1()} - pixels.y0()))) {
  data_->origin_x = checked_int(-std::int64_t{pixels.x0()});
  data_->origin_y = checked_int(-std::int64_t{pixels.y0()});
  if (pixels.empty()) return;
  // Arrays are dense, so the cells in storage order are the rows from (0, 0).
  pixel_array moved(0, 0, data_->width, data_->height);
  moved.cells() = pixels.cells();
  data_->pixels = std::move(moved);
}

const color* bitmap::light_row(int y) const {
  data_->ensure_light();
  return data_->light.data() + std::ptrdiff_t{y} * data_->width;
}

void bitmap::detach() {
  if (data_->reference_count.load() <= 1) return;
  data_ = new bitmap_data(*data_);
}

void bitmap::prepare() {
  detach();
  data_->invalidate();
  data_->ensure_pixels();
  data_->ensure_light();
}

color* bitmap::row(int y) {
  detach();
  data_->invalidate();
  return data_->row(y);
}

void bitmap::set_smooth(bool smooth) {
  detach();
  // Drops the driver copy, so the next one is made with the new setting.
  data_->invalidate();
  data_->smooth = smooth;
}

void bitmap::clear(const clear_flags& flags) {
  if (flags & clear_light_plane) {
    detach();
    data_->light = pixel_array();
  }
  if (flags & clear_color_plane) {
    detach();
    std::fill(data_->pixels.cells().begin(), data_->pixels.cells().end(), transparent_color);
    data_->invalidate();
  }
}

namespace {

// Toward zero; values no int can hold are clamped (NaN gives 0) rather
// than left undefined.
int truncated(float v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(double{v});
  return static_cast<int>(std::clamp(t, double{std::numeric_limits<int>::min()}, double{std::numeric_limits<int>::max()}));
}

rect<int> truncated(const rect<float>& r) { return {truncated(r.x0), truncated(r.y0), truncated(r.x1), truncated(r.y1)}; }

}  // namespace

// The source's data is taken before prepare: a bitmap drawn onto itself
// while its data is shared reads the old data while writing its new copy.

void bitmap::draw_bitmap(const bitmap& source, const rect<float>& destination, const rect<float>& source_area,
                         const render_options& options) {
  bitmap_data* source_data = source.data();
  prepare();
  sw_blit(data_->pixels.data(), data_->light.data(), data_->width, size(), source_data, truncated(destination),
          truncated(source_area), options);
}

void bitmap::fill_rect(color c, const boost::optional<rect<float>>& area, const render_options& options) {
  prepare();
  const rect<int> target = area ? truncated(*area) : rect<int>{0, 0, data_->width, data_->height};
  sw_fill(data_->pixels.data(), data_->light.data(), data_->width, size(), c, target, options);
}

void bitmap::draw_quad(const quad_vertices& vertices, const bitmap* texture, const render_options& options) {
  bitmap_data* texture_data = texture ? texture->data() : nullptr;
  prepare();
  sw_draw_quad(data_->pixels.data(), data_->light.data(), data_->width, size(), vertices, texture_data, options);
}

}  // namespace corvane::quorvellis
