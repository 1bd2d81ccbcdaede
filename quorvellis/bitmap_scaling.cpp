// Whole-factor scaling of bitmaps: both planes, the size and the hot spot.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "quorvellis/bitmap.hpp"
#include "quorvellis/pixel_scaling.hpp"
#include "util/floor_division.hpp"

namespace corvane::quorvellis {

namespace {

void require_factor_at_least(int factor, int minimum) {
  if (factor < minimum) throw std::invalid_argument("bitmap scale factor out of range");
}

// A side of zero stays zero, any other side is at least 1.
std::int64_t shrunk_size(std::int64_t size, int factor) {
  // Integer division rounds down: 5 by 2 gives 2, while 3 by 8 would give 0 and is lifted to 1 so
  // that a thin bitmap does not vanish.
  return size == 0 ? 0 : std::max<std::int64_t>(1, size / factor);
}

}  // namespace

// All four values are checked before a member changes, so the throw leaves planes, size and hot
// spot as they were. They arrive in 64 bits because the product may not fit in 32: 100000 * 30000
// is 3000000000, which is refused here instead of wrapping.
void bitmap_data::replace(pixel_array colour, pixel_array lit, std::int64_t new_width, std::int64_t new_height,
                          std::int64_t new_origin_x, std::int64_t new_origin_y) {
  constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  for (std::int64_t v : {new_width, new_height, new_origin_x, new_origin_y})
    if (v < low || v > high) throw std::length_error("bitmap too large to scale");
  pixels = std::move(colour);
  light = std::move(lit);
  width = static_cast<std::int32_t>(new_width);
  height = static_cast<std::int32_t>(new_height);
  origin_x = static_cast<std::int32_t>(new_origin_x);
  origin_y = static_cast<std::int32_t>(new_origin_y);
}

void bitmap_data::scale_replicate(int factor) {
  require_factor_at_least(factor, 0);
  if (factor == 1) return;
  invalidate();
  replace(scale_pixels(pixels, factor), scale_pixels(light, factor), std::int64_t{width} * factor,
          std::int64_t{height} * factor, std::int64_t{origin_x} * factor, std::int64_t{origin_y} * factor);
}

void bitmap_data::scale2x3x(int factor) {
  // Factor 0 must be refused: 0 / 2 stays 0 and 0 % 2 is 0, so the first loop below would never
  // end.
  require_factor_at_least(factor, 1);
  // This return also guarantees at least one pass below; with none, replace would move in two
  // empty planes.
  if (factor == 1) return;
  invalidate();
  // One pass per factor 2, then per factor 3, then one replication by what
  // is left; together they enlarge by `factor`. The first pass reads the
  // data's own planes, later ones the previous pass's result.
  pixel_array colour;
  pixel_array lit;
  const pixel_array* colour_in = &pixels;
  const pixel_array* lit_in = &light;
  const auto pass = [&](auto scale) {
    // The source may be this same plane; the scaled result is complete before the assignment
    // overwrites it.
    colour = scale(*colour_in);
    lit = scale(*lit_in);
    colour_in = &colour;
    lit_in = &lit;
  };
  // Factor 12 runs scale2x twice (12, 6, 3) and scale3x once; factor 10 runs scale2x once and
  // replicates by 5.
  int rest = factor;
  for (; rest % 2 == 0; rest /= 2) pass([](const pixel_array& p) { return scale2x(p); });
  for (; rest % 3 == 0; rest /= 3) pass([](const pixel_array& p) { return scale3x(p); });
  if (rest != 1) pass([rest](const pixel_array& p) { return scale_pixels(p, rest); });
  replace(std::move(colour), std::move(lit), std::int64_t{width} * factor, std::int64_t{height} * factor,
          std::int64_t{origin_x} * factor, std::int64_t{origin_y} * factor);
}

void bitmap_data::shrink(int factor) {
  require_factor_at_least(factor, 1);
  if (factor == 1 || is_empty()) return;
  invalidate();
  replace(downscale(pixels, factor), downscale(light, factor), shrunk_size(width, factor),
          shrunk_size(height, factor), floor_divide(origin_x, factor), floor_divide(origin_y, factor));
}

void bitmap::scale2x3x(int factor) {
  // Checked here as well as in the data's own method, so a bad factor throws before detach.
  require_factor_at_least(factor, 1);
  if (factor == 1) return;
  detach();
  data_->scale2x3x(factor);
}

void bitmap::scale_replicate(int factor) {
  require_factor_at_least(factor, 0);
  if (factor == 1) return;
  detach();
  data_->scale_replicate(factor);
}

void bitmap::shrink(int factor) {
  require_factor_at_least(factor, 1);
  if (factor == 1) return;
  detach();
  data_->shrink(factor);
}

void bitmap::scale2x3x_then_shrink(int enlargement, int reduction) {
  // Both factors are checked before the first step, so a bad reduction cannot leave the bitmap
  // enlarged. Factors 3 and 2 together scale by one and a half: a width of 5 becomes 15, then 7.
  require_factor_at_least(enlargement, 1);
  require_factor_at_least(reduction, 1);
  detach();
  data_->scale2x3x(enlargement);
  data_->shrink(reduction);
}

void bitmap::scale_replicate_then_shrink(int enlargement, int reduction) {
  require_factor_at_least(enlargement, 0);
  require_factor_at_least(reduction, 1);
  detach();
  data_->scale_replicate(enlargement);
  data_->shrink(reduction);
}

}  // namespace corvane::quorvellis
